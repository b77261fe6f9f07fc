// The curves of a MAS material: the series and formulas of each curve
// number, fitted into their frames (see MasCurves.h).
#include "tools/MasCurves.h"

#include <algorithm>
#include <cmath>

#include "tools/MasModels.h"

namespace tools::mas {

namespace {

constexpr size_t kMaxPoints = 255;  // the entries of a curve record
constexpr double kLossTemperature = 100;

// A frame's axis: lowest and highest value.
struct Axis {
  double lo = 0, hi = 0;
  bool Holds(double v) const { return v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9); }
};

// At most `max` of the points, evenly taken, the first and last kept.
std::vector<Pt> Thin(const std::vector<Pt>& points, size_t max) {
  if (points.size() <= max) return points;
  std::vector<Pt> out;
  for (size_t i = 0; i < max; ++i)
    out.push_back(points[static_cast<size_t>(std::llround(static_cast<double>(i) *
                                                          static_cast<double>(points.size() - 1) /
                                                          static_cast<double>(max - 1)))]);
  return out;
}

// The logarithmic axis of `decades` from a power of ten that holds the most
// of the values (the lowest such power on a tie).
Axis BestLogAxis(const std::vector<double>& values, int decades) {
  std::vector<int> starts;
  for (double v : values)
    if (v > 0) starts.push_back(static_cast<int>(std::floor(std::log10(v) + 1e-9)));
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  int best = 0;
  size_t most = 0;
  bool any = false;
  for (int k : starts) {
    const Axis a{std::pow(10.0, k), std::pow(10.0, k + decades)};
    size_t n = 0;
    for (double w : values) n += a.Holds(w);
    if (!any || n > most || (n == most && k < best)) best = k, most = n, any = true;
  }
  return {std::pow(10.0, best), std::pow(10.0, best + decades)};
}

// The logarithmic axis of `decades` ending at the power of ten at or above
// the largest value.
Axis TopLogAxis(const std::vector<Pt>& points, int decades) {
  double top = 0;
  for (const Pt& p : points) top = std::max(top, p.y);
  const int k = static_cast<int>(std::ceil(std::log10(top) - 1e-9));
  return {std::pow(10.0, k - decades), std::pow(10.0, k)};
}

Axis LinearOf(const std::vector<double>& values, bool fromZero) {
  double lo = fromZero ? 0 : values.front(), hi = values.front();
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  const auto [a, b] = LinearAxis(lo, hi);
  return {a, b};
}

std::vector<double> Xs(const std::vector<Pt>& p) {
  std::vector<double> v;
  for (const Pt& q : p) v.push_back(q.x);
  return v;
}
std::vector<double> Ys(const std::vector<Pt>& p) {
  std::vector<double> v;
  for (const Pt& q : p) v.push_back(q.y);
  return v;
}

// The longest run of consecutive points inside both axes.
std::vector<Pt> LongestRunInside(const std::vector<Pt>& points, const Axis& x, const Axis& y) {
  std::vector<Pt> best, run;
  for (const Pt& p : points) {
    if (x.Holds(p.x) && y.Holds(p.y)) {
      run.push_back(p);
      if (run.size() > best.size()) best = run;
    } else {
      run.clear();
    }
  }
  return best;
}

db::CurveRecord Header(int frame, const Axis& x, const Axis& y) {
  db::CurveRecord r;
  r.frameKind = static_cast<uint8_t>(frame);
  r.horizontalMin = static_cast<float>(x.lo);
  r.horizontalMax = static_cast<float>(x.hi);
  r.verticalMin = static_cast<float>(y.lo);
  r.verticalMax = static_cast<float>(y.hi);
  return r;
}

std::optional<db::CurveRecord> Single(int frame, const Axis& x, const Axis& y, std::vector<Pt> points) {
  points = Thin(points, kMaxPoints);
  if (points.size() < 2) return std::nullopt;
  db::CurveRecord r = Header(frame, x, y);
  r.entryCount = static_cast<uint8_t>(points.size());
  for (const Pt& p : points) {
    r.body.push_back(static_cast<float>(p.x));
    r.body.push_back(static_cast<float>(p.y));
  }
  return r;
}

// A curve on two logarithmic axes: x over the decades holding the most
// points, y over the decades ending above its highest point (`topY`) or
// holding the most; the longest run of points inside both.
std::optional<db::CurveRecord> LogLog(int frame, const std::vector<Pt>& points, int xDecades,
                                      int yDecades, bool topY) {
  std::vector<Pt> positive;
  for (const Pt& p : points)
    if (p.x > 0 && p.y > 0 && std::isfinite(p.y)) positive.push_back(p);
  if (positive.size() < 2) return std::nullopt;
  const Axis x = BestLogAxis(Xs(positive), xDecades);
  std::vector<Pt> inX;
  for (const Pt& p : positive)
    if (x.Holds(p.x)) inX.push_back(p);
  if (inX.size() < 2) return std::nullopt;
  const Axis y = topY ? TopLogAxis(inX, yDecades) : BestLogAxis(Ys(inX), yDecades);
  return Single(frame, x, y, LongestRunInside(points, x, y));
}

// A curve on a logarithmic x axis of `decades` (from `xLo`, or where most
// points lie) and a linear y axis from 0.
std::optional<db::CurveRecord> LogX(int frame, const std::vector<Pt>& points, int decades,
                                    std::optional<double> xLo = std::nullopt) {
  std::vector<Pt> usable;
  for (const Pt& p : points)
    if (p.x > 0 && std::isfinite(p.y)) usable.push_back(p);
  if (usable.size() < 2) return std::nullopt;
  const Axis x = xLo ? Axis{*xLo, *xLo * std::pow(10.0, decades)} : BestLogAxis(Xs(usable), decades);
  std::vector<Pt> inside = LongestRunInside(usable, x, {-HUGE_VAL, HUGE_VAL});
  if (inside.size() < 2) return std::nullopt;
  return Single(frame, x, LinearOf(Ys(inside), true), inside);
}

std::optional<db::CurveRecord> Linear(int frame, const std::vector<Pt>& points) {
  if (points.size() < 2) return std::nullopt;
  return Single(frame, LinearOf(Xs(points), false), LinearOf(Ys(points), true), points);
}

// x values from `lo` over `decades`, ten a decade.
std::vector<double> LogSteps(double lo, int decades) {
  std::vector<double> v;
  for (int k = 0; k <= 10 * decades; ++k) v.push_back(lo * std::pow(10.0, k / 10.0));
  return v;
}

// ---------------------------------------------------------------- the series

// A part of the complex permeability as (Hz, value), sorted by frequency.
std::vector<Pt> ComplexPart(const Json& material, const char* part) {
  std::vector<Pt> out;
  const Json* permeability = Find(material, "permeability");
  const Json* complex = permeability ? Find(*permeability, "complex") : nullptr;
  const Json* list = complex ? Array(*complex, part) : nullptr;
  if (list)
    for (const Json& p : *list) {
      const auto f = Number(p, "frequency");
      const auto v = Number(p, "value");
      if (f && v && *f > 0) out.push_back({*f, *v});
    }
  std::stable_sort(out.begin(), out.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
  return out;
}

// y at x on a series sorted by x, linear in log x, inside the series only.
std::optional<double> AtLog(const std::vector<Pt>& s, double x) {
  if (s.size() < 2 || x < s.front().x || x > s.back().x) return std::nullopt;
  for (size_t i = 1; i < s.size(); ++i)
    if (x <= s[i].x) {
      const double a = std::log10(s[i - 1].x), b = std::log10(s[i].x);
      if (b == a) return s[i].y;
      return s[i - 1].y + (s[i].y - s[i - 1].y) * (std::log10(x) - a) / (b - a);
    }
  return std::nullopt;
}

std::optional<db::CurveRecord> LossFactorCurve(const Json& m) {
  const std::vector<Pt> real = ComplexPart(m, "real");
  const std::vector<Pt> imaginary = ComplexPart(m, "imaginary");
  std::vector<Pt> points;
  for (const Pt& p : real) {
    const auto im = AtLog(imaginary, p.x);
    if (im && p.y > 0) points.push_back({p.x, *im / (p.y * p.y) * 1e6});
  }
  if (points.empty())
    if (const Json* method = LossMethod(m, "lossFactor"))
      if (const Json* factors = Array(*method, "factors")) {
        for (const Json& f : *factors)
          if (const auto hz = Number(f, "frequency"))
            points.push_back({*hz, Number(f, "value").value_or(0) * 1e6});
        std::stable_sort(points.begin(), points.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
      }
  return LogLog(1, points, 4, 3, false);
}

std::optional<db::CurveRecord> TemperatureCurve(const Json& m, double mu) {
  std::vector<Pt> points = TemperatureSeries(InitialPoints(m));
  if (points.empty())
    if (const Json* modifier = DefaultModifier(m))
      for (int t = -50; t <= 200; t += 5)
        if (const auto k = TemperatureFactor(*modifier, t)) points.push_back({double(t), mu * *k});
  return Linear(3, points);
}

std::optional<db::CurveRecord> FrequencyCurve(const Json& m, double mu) {
  std::vector<Pt> points = ComplexPart(m, "real");
  if (points.empty()) points = FrequencySeries(InitialPoints(m));
  if (points.empty())
    if (const Json* modifier = DefaultModifier(m)) {
      // From 10 kHz until the fit stops falling (a polynomial turns up past
      // the range it was fitted to).
      for (double f : LogSteps(1e4, 4)) {
        const auto v = FrequencyPermeability(*modifier, mu, f);
        if (!v || *v <= 0 || (!points.empty() && *v > points.back().y * 1.0001)) break;
        points.push_back({f, *v});
      }
    }
  return LogLog(6, points, 4, 2, true);
}

std::optional<db::CurveRecord> BiasCurve(const Json& m, double mu) {
  const std::vector<Pt> series = BiasSeries(InitialPoints(m));
  std::vector<Pt> points;
  if (!series.empty()) {
    double reference = mu;
    for (const Pt& p : series)
      if (p.x == 0) reference = p.y;
    for (const Pt& p : series)
      if (p.x > 0 && reference > 0) points.push_back({p.x * kOerstedPerAmpereMetre, 100 * p.y / reference});
    return LogX(5, points, 3);
  }
  const Json* modifier = DefaultModifier(m);
  if (!modifier || !BiasPercent(*modifier, 0)) return std::nullopt;
  // Three decades from a tenth of the power of ten below the field at which
  // the permeability has fallen to 90 %.
  double h90 = 1;
  for (double oe = 0.01; oe < 1e5; oe *= 1.05)
    if (BiasPercent(*modifier, oe / kOerstedPerAmpereMetre).value_or(0) <= 90) {
      h90 = oe;
      break;
    }
  const double lo = std::pow(10.0, std::floor(std::log10(h90)) - 1);
  for (double oe : LogSteps(lo, 3))
    if (const auto v = BiasPercent(*modifier, oe / kOerstedPerAmpereMetre)) points.push_back({oe, *v});
  return LogX(5, points, 3, lo);
}

std::optional<db::CurveRecord> FluxCurve(const Json& m, double mu, double saturationGauss) {
  const std::vector<Pt> series = FluxSeries(InitialPoints(m));
  std::vector<Pt> points;
  if (!series.empty() && mu > 0) {
    for (const Pt& p : series) points.push_back({p.x * kGaussPerTesla, 100 * p.y / mu});
    return LogX(4, points, 3);
  }
  const Json* modifier = DefaultModifier(m);
  if (!modifier || !FluxPercent(*modifier, 0.01)) return std::nullopt;
  // Three decades up to the power of ten above saturation, up to saturation.
  const double top = saturationGauss > 0 ? saturationGauss : 10000;
  const double hi = std::pow(10.0, std::ceil(std::log10(top) - 1e-9));
  for (double gauss : LogSteps(hi / 1000, 3)) {
    if (gauss > top * (1 + 1e-9)) break;
    if (const auto v = FluxPercent(*modifier, gauss / kGaussPerTesla)) points.push_back({gauss, *v});
  }
  return LogX(4, points, 3, hi / 1000);
}

std::optional<db::CurveRecord> SaturationCurve(const Json& m) {
  std::vector<Pt> points;
  for (const BhPoint& p : BhPoints(m, "saturation")) points.push_back({p.temperature, p.flux * kGaussPerTesla});
  if (points.size() < 2 || points.front().x == points.back().x) return std::nullopt;
  return Linear(11, points);
}

}  // namespace

std::pair<double, double> LinearAxis(double lo, double hi) {
  if (!(hi > lo)) hi = lo + 1;
  const int first = static_cast<int>(std::floor(std::log10((hi - lo) / 5))) - 1;
  for (int e = first;; ++e)
    for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
      const double s = m * std::pow(10.0, e);
      const double start = std::floor(lo / s + 1e-9) * s;
      if (start + 5 * s >= hi - 1e-9 * s) return {start, start + 5 * s};
    }
}

std::vector<double> LossFrequencies(std::optional<std::pair<double, double>> range) {
  const auto [lo, hi] = range.value_or(std::make_pair(25e3, 1e6));
  std::vector<double> in;
  for (double f : {25e3, 50e3, 100e3, 200e3, 500e3, 1e6, 2e6, 5e6, 10e6})
    if (f >= lo && f <= hi) in.push_back(f);
  if (in.empty()) return {lo};
  if (in.size() <= 3) return in;
  return {in[0], in[2], in[std::min<size_t>(4, in.size() - 1)]};
}

namespace {

// The loss family: the frequencies from the highest down (as the legend
// lists them, left to right), each from 10 gauss to saturation at 100 deg C.
std::optional<db::CurveRecord> LossCurve(const Json& m, double saturationGauss) {
  const Json* method = LossMethod(m, "steinmetz");
  if (!method) method = LossMethod(m, "micrometals");
  if (!method) method = LossMethod(m, "magnetics");
  if (!method) return std::nullopt;
  double top = saturationGauss > 0 ? saturationGauss : 10000;
  double hot = -1;
  for (const BhPoint& p : BhPoints(m, "saturation"))
    if (hot < 0 || std::fabs(p.temperature - kLossTemperature) < std::fabs(hot - kLossTemperature))
      hot = p.temperature, top = p.flux * kGaussPerTesla;
  const Axis x{10, 10000};
  std::vector<double> frequencies = LossFrequencies(SteinmetzSpan(m));
  std::reverse(frequencies.begin(), frequencies.end());
  std::vector<std::pair<double, std::vector<Pt>>> curves;
  double highest = 0;
  for (double f : frequencies) {
    std::vector<Pt> c;
    for (double gauss : LogSteps(x.lo, 3)) {
      if (gauss > top * (1 + 1e-9)) break;
      const auto p = LossDensity(*method, f, gauss / kGaussPerTesla, kLossTemperature);
      if (p && *p > 0) c.push_back({gauss, *p}), highest = std::max(highest, *p);
    }
    if (c.size() >= 2) curves.emplace_back(f, std::move(c));
  }
  if (curves.empty()) return std::nullopt;
  const Axis y = TopLogAxis({{0, highest}}, 6);
  db::CurveRecord r = Header(8, x, y);
  size_t entries = 0;
  int drawn = 0;
  float lastLabel = 0;
  for (auto& [f, c] : curves) {
    std::vector<Pt> inside = Thin(LongestRunInside(c, x, y), kMaxPoints / curves.size());
    if (inside.size() < 2) continue;
    if (drawn++ > 0) {  // the separator, the label of the curve before, then the curve
      r.body.insert(r.body.end(), {static_cast<float>(x.lo / 2), static_cast<float>(y.lo / 2), lastLabel});
    }
    for (const Pt& p : inside) r.body.insert(r.body.end(), {static_cast<float>(p.x), static_cast<float>(p.y)});
    entries += inside.size();
    lastLabel = static_cast<float>(f);
  }
  if (drawn == 0) return std::nullopt;
  if (drawn > 1) r.body.push_back(lastLabel);
  r.entryCount = static_cast<uint8_t>(entries);
  return r;
}

}  // namespace

void AddMasCurves(const Json& material, db::MaterialEntry& entry) {
  const double mu = entry.record.initialPermeability;
  const double saturation = entry.record.saturationFluxDensity;
  auto add = [&](int number, std::optional<db::CurveRecord> curve) {
    if (curve) entry.curves.emplace_back(number, std::move(*curve));
  };
  add(1, LossFactorCurve(material));
  add(3, TemperatureCurve(material, mu));
  add(4, FluxCurve(material, mu, saturation));
  add(5, BiasCurve(material, mu));
  add(6, FrequencyCurve(material, mu));
  add(8, LossCurve(material, saturation));
  add(10, SaturationCurve(material));
}

}  // namespace tools::mas
