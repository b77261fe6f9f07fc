// Reading a MAS material into the units of the material record.
#include "tools/MasMaterials.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/SourceText.h"

namespace tools::mas {

namespace {

std::optional<double> Opt(const Json& v, const char* key) { return Number(v, key); }

// The smallest value of a condition among the points that give it.
std::optional<double> Least(const std::vector<PermeabilityPoint>& points,
                            std::optional<double> PermeabilityPoint::*field) {
  std::optional<double> least;
  for (const PermeabilityPoint& p : points)
    if (p.*field && (!least || *(p.*field) < *least)) least = p.*field;
  return least;
}

// The temperature given nearest 25 deg C among the points.
std::optional<double> Nearest25(const std::vector<PermeabilityPoint>& points) {
  std::optional<double> best;
  for (const PermeabilityPoint& p : points)
    if (p.temperature && (!best || std::fabs(*p.temperature - 25) < std::fabs(*best - 25)))
      best = p.temperature;
  return best;
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return !a && !b;
  return std::fabs(*a - *b) <= 1e-9 * std::max(1.0, std::fabs(*a));
}

// A condition held at its fixed value: not given, or the value.
bool Held(const std::optional<double>& v, const std::optional<double>& fixed) {
  return !v || !fixed || Same(v, fixed);
}

// The first run of a measured series, in the data's order: the points while
// the quantity keeps the direction it starts in, small steps back (within
// `tolerance`) allowed; a larger step back starts another series, which is
// left out. Sorted by x.
std::vector<Pt> FirstRun(const std::vector<Pt>& points, double tolerance,
                         double (*scale)(double)) {
  std::vector<Pt> run;
  int direction = 0;
  double low = 0, high = 0;
  for (const Pt& p : points) {
    const double x = scale(p.x);
    if (!run.empty()) {
      if (direction == 0 && x != low) direction = x > low ? 1 : -1;
      if ((direction > 0 && x < high - tolerance) || (direction < 0 && x > low + tolerance)) break;
      low = std::min(low, x);
      high = std::max(high, x);
    } else {
      low = high = x;
    }
    run.push_back(p);
  }
  std::stable_sort(run.begin(), run.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
  return run;
}

double Plain(double x) { return x; }
double Log(double x) { return std::log10(std::max(x, 1e-300)); }

size_t DistinctX(const std::vector<Pt>& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) n += i == 0 || s[i].x != s[i - 1].x;
  return n;
}

std::vector<Pt> SeriesOrNone(std::vector<Pt> s) {
  if (DistinctX(s) < 2) s.clear();
  return s;
}

}  // namespace

std::vector<PermeabilityPoint> InitialPoints(const Json& material) {
  std::vector<PermeabilityPoint> out;
  const Json* permeability = Find(material, "permeability");
  const Json* initial = permeability ? Find(*permeability, "initial") : nullptr;
  if (!initial) return out;
  auto take = [&](const Json& p) {
    const std::optional<double> value = Opt(p, "value");
    if (!value) return;
    out.push_back({*value, Opt(p, "temperature"), Opt(p, "frequency"), Opt(p, "magneticFieldDcBias"),
                   Opt(p, "magneticFluxDensityPeak")});
  };
  if (initial->is_array())
    for (const Json& p : *initial) take(p);
  else
    take(*initial);
  return out;
}

std::vector<Pt> TemperatureSeries(const std::vector<PermeabilityPoint>& points,
                                  std::optional<double>* frequency) {
  const auto f = Least(points, &PermeabilityPoint::frequency);
  const auto h = Least(points, &PermeabilityPoint::bias);
  const auto b = Least(points, &PermeabilityPoint::flux);
  std::vector<Pt> all;
  for (const PermeabilityPoint& p : points)
    if (p.temperature && Held(p.frequency, f) && Held(p.bias, h) && Held(p.flux, b))
      all.push_back({*p.temperature, p.value});
  if (frequency) *frequency = f;
  return SeriesOrNone(FirstRun(all, 5, Plain));
}

std::vector<Pt> FrequencySeries(const std::vector<PermeabilityPoint>& points) {
  const auto t = Nearest25(points);
  const auto h = Least(points, &PermeabilityPoint::bias);
  const auto b = Least(points, &PermeabilityPoint::flux);
  std::vector<Pt> all;
  for (const PermeabilityPoint& p : points)
    if (p.frequency && *p.frequency > 0 && Held(p.temperature, t) && Held(p.bias, h) &&
        Held(p.flux, b))
      all.push_back({*p.frequency, p.value});
  return SeriesOrNone(FirstRun(all, 0.02, Log));
}

std::vector<Pt> BiasSeries(const std::vector<PermeabilityPoint>& points) {
  std::vector<PermeabilityPoint> biased;
  for (const PermeabilityPoint& p : points)
    if (p.bias && *p.bias > 0) biased.push_back(p);
  const auto t = Nearest25(biased);
  const auto f = Least(biased, &PermeabilityPoint::frequency);
  std::vector<Pt> all;
  for (const PermeabilityPoint& p : points)
    if (p.bias && *p.bias >= 0 && Held(p.temperature, t) && Held(p.frequency, f) && !p.flux)
      all.push_back({*p.bias, p.value});
  // The zero-bias points of a temperature series come first in some files:
  // the run starts at the last of them.
  size_t start = 0;
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i].x == 0 && all[i + 1].x == 0) start = i + 1;
  all.erase(all.begin(), all.begin() + static_cast<long>(start));
  return SeriesOrNone(FirstRun(all, 0, Plain));
}

std::vector<Pt> FluxSeries(const std::vector<PermeabilityPoint>& points) {
  std::vector<PermeabilityPoint> fluxed;
  for (const PermeabilityPoint& p : points)
    if (p.flux && *p.flux > 0) fluxed.push_back(p);
  const auto t = Nearest25(fluxed);
  const auto f = Least(fluxed, &PermeabilityPoint::frequency);
  std::vector<Pt> all;
  for (const PermeabilityPoint& p : fluxed)
    if (Held(p.temperature, t) && Held(p.frequency, f) && (!p.bias || *p.bias == 0))
      all.push_back({*p.flux, p.value});
  return SeriesOrNone(FirstRun(all, 0.02, Log));
}

std::optional<double> Interpolate(const std::vector<Pt>& s, double x) {
  if (s.empty()) return std::nullopt;
  if (x <= s.front().x) return s.front().y;
  if (x >= s.back().x) return s.back().y;
  for (size_t i = 1; i < s.size(); ++i)
    if (x <= s[i].x) {
      const Pt& a = s[i - 1];
      const Pt& b = s[i];
      return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  return s.back().y;
}

const Json* DefaultModifier(const Json& material) {
  const Json* permeability = Find(material, "permeability");
  const Json* initial = permeability ? Find(*permeability, "initial") : nullptr;
  const Json* modifiers = initial ? Find(*initial, "modifiers") : nullptr;
  const Json* d = modifiers ? Find(*modifiers, "default") : nullptr;
  return d && d->is_object() ? d : nullptr;
}

std::vector<BhPoint> BhPoints(const Json& material, const char* key) {
  std::vector<BhPoint> out;
  if (const Json* list = Array(material, key))
    for (const Json& p : *list) {
      const auto t = Opt(p, "temperature");
      const auto b = Opt(p, "magneticFluxDensity");
      const auto h = Opt(p, "magneticField");
      if (t && b && h) out.push_back({*t, *b, *h});
    }
  std::stable_sort(out.begin(), out.end(),
                   [](const BhPoint& a, const BhPoint& b) { return a.temperature < b.temperature; });
  return out;
}

std::optional<BhPoint> At25OrLowest(const std::vector<BhPoint>& points) {
  if (points.empty()) return std::nullopt;
  for (const BhPoint& p : points)
    if (std::fabs(p.temperature - 25) < 0.5) return p;
  return points.front();
}

std::vector<const Json*> LossMethods(const Json& material) {
  std::vector<const Json*> out;
  const Json* losses = Find(material, "volumetricLosses");
  if (!losses || !losses->is_object() || losses->empty()) return out;
  const Json* variant = Find(*losses, "default");
  if (!variant) variant = &losses->begin().value();
  if (variant->is_array())
    for (const Json& m : *variant)
      if (m.is_object()) out.push_back(&m);
  return out;
}

const Json* LossMethod(const Json& material, const char* method) {
  for (const Json* m : LossMethods(material))
    if (String(*m, "method") == method) return m;
  return nullptr;
}

std::optional<std::pair<double, double>> SteinmetzSpan(const Json& material) {
  const Json* steinmetz = LossMethod(material, "steinmetz");
  const Json* ranges = steinmetz ? Array(*steinmetz, "ranges") : nullptr;
  if (!ranges) return std::nullopt;
  double lo = std::numeric_limits<double>::max(), hi = 0;
  for (const Json& r : *ranges) {
    if (const auto f = Opt(r, "minimumFrequency")) lo = std::min(lo, *f);
    if (const auto f = Opt(r, "maximumFrequency")) hi = std::max(hi, *f);
  }
  if (hi <= 0 || lo > hi) return std::nullopt;
  return std::make_pair(lo, hi);
}

double InitialPermeabilityAt25(const Json& material, std::optional<double>* frequency) {
  const std::vector<PermeabilityPoint> points = InitialPoints(material);
  std::optional<double> f;
  const std::vector<Pt> series = TemperatureSeries(points, &f);
  if (frequency) *frequency = f;
  if (!series.empty()) return *Interpolate(series, 25);
  // No series: the point nearest 25 deg C at the lowest frequency, bias and
  // flux, or the one value the modifiers apply to.
  const auto t = Nearest25(points);
  const auto h = Least(points, &PermeabilityPoint::bias);
  const auto b = Least(points, &PermeabilityPoint::flux);
  for (const PermeabilityPoint& p : points)
    if (Held(p.temperature, t) && Held(p.frequency, f) && Held(p.bias, h) && Held(p.flux, b))
      return p.value;
  return points.empty() ? 0 : points.front().value;
}

MaterialId IdOf(const Json& material) {
  MaterialId id;
  if (const Json* maker = Find(material, "manufacturerInfo")) id.maker = String(*maker, "name");
  id.name = String(material, "name");
  id.kind = String(material, "material");
  id.composition = String(material, "materialComposition");
  return id;
}

namespace {

// The resistivity at 25 deg C, ohm-cm (MAS: ohm-m), interpolated between the
// temperatures given.
std::optional<double> ResistivityAt25(const Json& material) {
  std::vector<Pt> s;
  if (const Json* list = Array(material, "resistivity"))
    for (const Json& p : *list)
      if (const auto v = Opt(p, "value")) s.push_back({Opt(p, "temperature").value_or(25), *v});
  std::stable_sort(s.begin(), s.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
  const auto v = Interpolate(s, 25);
  if (!v) return std::nullopt;
  return *v * 100;
}

// The loss factor the lossFactor method lists first with a frequency.
void StoreLossFactor(const Json& material, db::MaterialRecord& r) {
  const Json* method = LossMethod(material, "lossFactor");
  const Json* factors = method ? Array(*method, "factors") : nullptr;
  if (!factors) return;
  for (const Json& f : *factors) {
    const auto value = Opt(f, "value");
    const auto hz = Opt(f, "frequency");
    if (!value || !hz) continue;
    r.relativeLossFactor = static_cast<float>(*value * 1e6);
    r.lossFactorFreq = static_cast<float>(*hz);
    if (const auto t = Opt(f, "temperature")) r.lossFactorTemp = static_cast<int16_t>(std::lround(*t));
    return;
  }
}

std::string Notes(const Json& material) {
  const MaterialId id = IdOf(material);
  const std::string kind = id.kind == "electricalSteel" ? "electrical steel" : id.kind;
  std::string notes = id.name + ": ";
  if (!id.composition.empty() && id.composition != "Proprietary") notes += id.composition + " ";
  else if (id.composition == "Proprietary") notes += "proprietary ";
  notes += kind;
  notes += "; " + id.maker;
  return notes;
}

}  // namespace

db::MaterialEntry MakeMaterialEntry(const Json& material, const MaterialCode& code) {
  db::MaterialEntry e;
  db::MaterialRecord& r = e.record;
  r.vendorCode = code.vendor;
  r.typeCode = code.type;
  r.nameIndex = code.nameIndex;
  std::optional<double> frequency;
  r.initialPermeability = static_cast<float>(InitialPermeabilityAt25(material, &frequency));
  if (frequency && *frequency > 0) r.initialPermeabilityFreq = static_cast<float>(*frequency);
  if (const auto s = At25OrLowest(BhPoints(material, "saturation"))) {
    r.saturationFluxDensity = static_cast<float>(s->flux * kGaussPerTesla);
    r.saturationFieldStrength = static_cast<float>(s->field * kOerstedPerAmpereMetre);
  }
  if (const auto s = At25OrLowest(BhPoints(material, "remanence")))
    r.residualFluxDensity = static_cast<float>(s->flux * kGaussPerTesla);
  if (const auto s = At25OrLowest(BhPoints(material, "coerciveForce")))
    r.coerciveForce = static_cast<float>(s->field * kOerstedPerAmpereMetre);
  if (const auto t = Opt(material, "curieTemperature"))
    r.curieTemperature = static_cast<int16_t>(std::lround(std::clamp(*t, -32768.0, 32767.0)));
  if (const auto rho = ResistivityAt25(material)) r.volumeResistivity = static_cast<float>(*rho);
  if (const auto d = Opt(material, "density")) r.specificGravity = static_cast<float>(*d / 1000);
  StoreLossFactor(material, r);
  if (const auto span = SteinmetzSpan(material)) {
    r.frequencyMin = static_cast<float>(span->first);
    r.frequencyMax = static_cast<float>(span->second);
  }
  if (TextToCp437(Notes(material), e.notes).empty()) {
    if (e.notes.size() > 255) e.notes.resize(255);
  } else {
    e.notes.clear();
  }
  e.hasNotes = !e.notes.empty();
  return e;
}

}  // namespace tools::mas
