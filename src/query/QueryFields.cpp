// The field tables of the query's records.
#include "query/QueryFields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <algorithm>
#include <cctype>

#include "db/Database.h"
#include "db/Records.h"
#include "db/WindowArea.h"
#include "output/OutputRecords.h"
#include "pc/Cp437.h"

namespace query {

namespace {

Json Text(const std::string& cp437) { return pc::cp437::ToUtf8(cp437); }
Json NullUnless(bool given, double value) { return given ? JsonNumber(value) : Json(nullptr); }

// ---- cores ----------------------------------------------------------------

constexpr uint8_t kLimit = 255;

float Mm(const CoreFields& f, int k) { return db::DimensionMm(f.c.dims.dim[static_cast<size_t>(k)]); }
uint8_t Plus(const CoreFields& f, int k) { return f.c.dims.tolPlus[static_cast<size_t>(k)]; }
uint8_t Minus(const CoreFields& f, int k) { return f.c.dims.tolMinus[static_cast<size_t>(k)]; }
// A dimension the screens show: stored, and not marked both maximum and
// minimum (which they leave blank).
bool Shown(const CoreFields& f, int k) {
  return f.c.dims.dim[static_cast<size_t>(k)] != 0 && !(Plus(f, k) == kLimit && Minus(f, k) == kLimit);
}

template <int k>
Json Dim(const CoreFields& f) {
  return NullUnless(Shown(f, k), Mm(f, k));
}
// The plus tolerance in percent: given unless 0, or the dimension a maximum.
template <int k>
Json TolPlus(const CoreFields& f) {
  return NullUnless(Shown(f, k) && Plus(f, k) != 0 && Plus(f, k) != kLimit, Plus(f, k) / 10.0);
}
// The minus tolerance in percent, negative as the screens show it.
template <int k>
Json TolMinus(const CoreFields& f) {
  return NullUnless(Shown(f, k) && Minus(f, k) != 0 && Minus(f, k) != kLimit, Minus(f, k) / -10.0);
}
// "max" or "min" when the dimension is a limit, else null.
template <int k>
Json Limit(const CoreFields& f) {
  if (!Shown(f, k)) return nullptr;
  if (Plus(f, k) == kLimit) return "max";
  if (Minus(f, k) == kLimit) return "min";
  return nullptr;
}

const db::CoreRecord& R(const CoreFields& f) { return f.c.core; }
double Ae(const CoreFields& f) { return R(f).effectiveArea / 1000.0f; }
bool AlGiven(const CoreFields& f) { return !(R(f).inductanceFactor < 1e-11f); }

// The tolerance fields of one dimension.
#define CORE_DIMENSION(letter, k) \
  Field<CoreFields>{letter "_tol_plus", "%", TolPlus<k>}, Field<CoreFields>{letter "_tol_minus", "%", TolMinus<k>}, \
      Field<CoreFields>{letter "_limit", "", Limit<k>}

const Field<CoreFields> kCoreFields[] = {
    {"record", "", nullptr},
    {"pn", "", [](const CoreFields& f) { return Text(f.c.partNumber); }},
    {"vendor", "", [](const CoreFields& f) { return Text(f.c.vendorName); }},
    {"type", "", [](const CoreFields& f) { return Text(f.c.typeName); }},
    {"material", "", [](const CoreFields& f) { return Text(f.c.materialName); }},
    {"form", "", [](const CoreFields& f) { return Text(f.c.formName); }},
    {"figure", "", [](const CoreFields& f) { return JsonNumber(R(f).figureNumber & 0xFF); }},
    {"ae", "cm^2", [](const CoreFields& f) { return JsonNumber(Ae(f)); }},
    {"min_area", "cm^2",
     [](const CoreFields& f) { return NullUnless(R(f).minimumArea > 0, R(f).minimumArea / 1000.0f); }},
    {"lm", "cm", [](const CoreFields& f) { return JsonNumber(R(f).pathLength / 100.0f); }},
    {"al", "H/N^2", [](const CoreFields& f) { return NullUnless(AlGiven(f), R(f).inductanceFactor); }},
    {"weight", "g",
     [](const CoreFields& f) { return NullUnless(R(f).weight != 0, db::WeightGrams(R(f).weight)); }},
    {"a", "mm", Dim<0>}, {"b", "mm", Dim<1>}, {"c", "mm", Dim<2>}, {"d", "mm", Dim<3>},
    {"e", "mm", Dim<4>}, {"f", "mm", Dim<5>}, {"g", "mm", Dim<6>}, {"h", "mm", Dim<7>},
    // Beyond the comma-delimited line's fields:
    {"ve", "cm^3", [](const CoreFields& f) { return JsonNumber(R(f).effectiveVolume / 100.0f); }},
    {"notes", "", [](const CoreFields& f) { return f.c.notes.empty() ? Json(nullptr) : Text(f.c.notes); }},
    {"bobbin", "", [](const CoreFields& f) { return NullUnless(R(f).bobbinNumber > 0, R(f).bobbinNumber); }},
    {"dimension_record", "", [](const CoreFields& f) { return JsonNumber(R(f).dimensionRecord); }},
    {"al_tol_plus", "%",
     [](const CoreFields& f) { return NullUnless(R(f).alTolerancePlus > 0, R(f).alTolerancePlus); }},
    {"al_tol_minus", "%",
     [](const CoreFields& f) { return NullUnless(R(f).alTolerancePlus > 0, -R(f).alToleranceMinus); }},
    {"al_minimum", "",
     [](const CoreFields& f) { return Json(R(f).alTolerancePlus == 0 && R(f).alToleranceMinus == kLimit); }},
    {"window_area", "cm^2", [](const CoreFields& f) { return NullUnless(f.windowArea > 0, f.windowArea); }},
    {"ae_aw", "cm^4",
     [](const CoreFields& f) { return NullUnless(f.windowArea > 0, static_cast<float>(Ae(f)) * f.windowArea); }},
    CORE_DIMENSION("a", 0), CORE_DIMENSION("b", 1), CORE_DIMENSION("c", 2), CORE_DIMENSION("d", 3),
    CORE_DIMENSION("e", 4), CORE_DIMENSION("f", 5), CORE_DIMENSION("g", 6), CORE_DIMENSION("h", 7),
};
#undef CORE_DIMENSION

// ---- materials --------------------------------------------------------------

const db::MaterialRecord& M(const MaterialFields& f) { return f.m.material; }

const Field<MaterialFields> kMaterialFields[] = {
    {"record", "", nullptr},
    {"vendor", "", [](const MaterialFields& f) { return Text(f.m.vendorName); }},
    {"type", "", [](const MaterialFields& f) { return Text(f.m.typeName); }},
    {"material", "", [](const MaterialFields& f) { return Text(f.m.materialName); }},
    {"mu_i", "", [](const MaterialFields& f) { return JsonNumber(M(f).initialPermeability); }},
    {"mu_max", "",
     [](const MaterialFields& f) { return NullUnless(M(f).maximumPermeability != 0, M(f).maximumPermeability); }},
    {"bsat", "G", [](const MaterialFields& f) { return JsonNumber(M(f).saturationFluxDensity); }},
    {"bsat_h", "Oe",
     [](const MaterialFields& f) {
       return NullUnless(M(f).saturationFieldStrength != 0, M(f).saturationFieldStrength);
     }},
    {"br", "G",
     [](const MaterialFields& f) { return NullUnless(M(f).residualFluxDensity != 0, M(f).residualFluxDensity); }},
    {"hc", "Oe", [](const MaterialFields& f) { return NullUnless(M(f).coerciveForce > 0.01f, M(f).coerciveForce); }},
    {"loss_factor", "1E-6",
     [](const MaterialFields& f) { return NullUnless(M(f).relativeLossFactor > 0.01f, M(f).relativeLossFactor); }},
    {"df", "1E-6",
     [](const MaterialFields& f) {
       return NullUnless(M(f).disaccommodationFactor != 0, M(f).disaccommodationFactor);
     }},
    {"resistivity", "ohm-cm",
     [](const MaterialFields& f) { return NullUnless(M(f).volumeResistivity != 0, M(f).volumeResistivity); }},
    {"sg", "", [](const MaterialFields& f) { return NullUnless(M(f).specificGravity != 0, M(f).specificGravity); }},
    {"curie", "deg C", [](const MaterialFields& f) { return JsonNumber(M(f).curieTemperature); }},
    {"freq_min", "Hz",
     [](const MaterialFields& f) { return NullUnless(M(f).frequencyMin > 0.001f, M(f).frequencyMin); }},
    {"freq_max", "Hz",
     [](const MaterialFields& f) { return NullUnless(M(f).frequencyMax > 0.001f, M(f).frequencyMax); }},
    // Beyond the comma-delimited line's fields:
    {"mu_i_freq", "Hz",
     [](const MaterialFields& f) {
       return NullUnless(M(f).initialPermeabilityFreq != 0, M(f).initialPermeabilityFreq);
     }},
    {"loss_factor_freq", "Hz",
     [](const MaterialFields& f) { return NullUnless(M(f).lossFactorFreq != 0, M(f).lossFactorFreq); }},
    {"loss_factor_temp", "deg C",
     [](const MaterialFields& f) { return NullUnless(M(f).lossFactorTemp != 0, M(f).lossFactorTemp); }},
    {"notes", "", [](const MaterialFields& f) { return f.notes.empty() ? Json(nullptr) : Text(f.notes); }},
    {"curves", "",
     [](const MaterialFields& f) {
       Json list = Json::array();
       for (int k = 0; k < db::kCurveCount; ++k)
         if (M(f).curveOffset[static_cast<size_t>(k)] != 0) list.push_back(k + 1);
       return list;
     }},
};

}  // namespace

Json JsonNumber(double value) {
  const std::string text = output::CsvNumber(value);
  const double v = std::strtod(text.c_str(), nullptr);
  if (v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
  return v;
}

std::span<const Field<CoreFields>> CoreFieldTable() { return kCoreFields; }
std::span<const Field<MaterialFields>> MaterialFieldTable() { return kMaterialFields; }

CoreFields LoadCoreFields(db::Database& d, int record) {
  CoreFields f;
  f.c = output::LoadCoreForOutput(d, record);
  f.windowArea = db::WindowArea(f.c.core, f.c.dims);
  return f;
}

MaterialFields LoadMaterialFields(db::Database& d, int record) {
  MaterialFields f;
  f.m = output::LoadMaterialForOutput(d, record);
  if (f.m.material.notesOffset >= 0) f.notes = output::ShownText(db::ReadMaterialNotes(d, f.m.material.notesOffset));
  return f;
}

namespace {

template <typename Record>
Json Object(int record, const Record& r, std::span<const Field<Record>> table) {
  Json j;
  for (const Field<Record>& field : table) j[field.name] = field.value ? field.value(r) : Json(record);
  return j;
}

template <typename Record>
std::optional<std::string> NameIn(std::span<const Field<Record>> table, std::string_view name) {
  std::string n(name);
  for (char& c : n) {
    if (c == '-') c = '_';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const Field<Record>& field : table)
    if (n == field.name) return n;
  return std::nullopt;
}

// The values of the fields named, for each record.
template <typename Record, typename Load>
std::vector<Json> Keys(db::Database& d, std::span<const Field<Record>> table, const std::vector<std::string>& fields,
                       const std::vector<int>& records, Load load) {
  std::vector<Json> keys;
  keys.reserve(records.size());
  for (int record : records) {
    const Record r = load(d, record);
    Json k = Json::array();
    for (const std::string& name : fields)
      for (const Field<Record>& field : table)
        if (name == field.name) k.push_back(field.value ? field.value(r) : Json(record));
    keys.push_back(std::move(k));
  }
  return keys;
}

}  // namespace

Json CoreObject(int record, const CoreFields& f) { return Object(record, f, CoreFieldTable()); }
Json MaterialObject(int record, const MaterialFields& f) { return Object(record, f, MaterialFieldTable()); }

std::optional<std::string> FieldName(bool cores, std::string_view name) {
  // The sort screens' key aw, in any letter case as the screens' keys are.
  if (name.size() == 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' &&
      std::tolower(static_cast<unsigned char>(name[1])) == 'w')
    name = "window_area";
  return cores ? NameIn(CoreFieldTable(), name) : NameIn(MaterialFieldTable(), name);
}

void SortByFields(db::Database& d, bool cores, const std::vector<std::string>& fields, std::vector<int>& records) {
  const std::vector<Json> keys = cores ? Keys(d, CoreFieldTable(), fields, records, LoadCoreFields)
                                       : Keys(d, MaterialFieldTable(), fields, records, LoadMaterialFields);
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (size_t k = 0; k < fields.size(); ++k) {
      const Json& x = keys[a][k];
      const Json& y = keys[b][k];
      if (x.is_null() != y.is_null()) return y.is_null();  // null last
      if (x < y) return true;
      if (y < x) return false;
    }
    return false;
  });
  std::vector<int> sorted;
  sorted.reserve(records.size());
  for (size_t i : order) sorted.push_back(records[i]);
  records = std::move(sorted);
}

}  // namespace query
