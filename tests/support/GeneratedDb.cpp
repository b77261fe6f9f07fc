// The seeded database generator.
//
// Cores are drawn from a handful of shape families; each family has a small
// pool of sizes, so many cores of a size share one dimension record, as real
// catalogues do (one shape in several materials and gaps). Materials come
// from the vendors' real name lists, so every name index names a material.
#include "support/GeneratedDb.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "db/CodeTables.h"

namespace testsupport {

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in lo..hi.
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  uint64_t state_;
};

// (vendor, type) pairs whose name lists are not empty.
struct MaterialPick {
  int vendor;
  int type;
};

constexpr MaterialPick kMaterialPicks[kGeneratedMaterialCount] = {
    {11, 0}, {11, 1}, {14, 0}, {15, 0}, {3, 0}, {3, 1},
    {8, 0},  {8, 3},  {10, 2}, {13, 2}, {17, 0}, {7, 1}};

// Names in a list of words separated by single blanks.
int WordCount(const std::string& list) {
  int words = 0;
  bool inWord = false;
  for (char ch : list) {
    if (ch != ' ' && !inWord) ++words;
    inWord = ch != ' ';
  }
  return words;
}

// Shape families: form code and a name prefix for the part number.
struct Family {
  int form;
  const char* prefix;
  bool toroid;
};

constexpr Family kFamilies[] = {
    {6, "E", false},  {15, "P", false},  {18, "RM", false}, {11, "ETD", false},
    {20, "T", true},  {9, "EP", false},  {16, "PQ", false}, {8, "EI", false},
    {3, "CUP", false}, {14, "PM", false}, {0, "B", false},  {23, "M", false}};

constexpr int kSizesPerFamily = 24;

// A stored dimension from millimetres: three decimals up to 32.767 mm, two
// above that.
int16_t Stored(double mm) {
  if (mm <= 32.767) return static_cast<int16_t>(std::lround(mm * 1000));
  return static_cast<int16_t>(-std::lround(mm * 100));
}

struct Size {
  int a, b, c;  // whole millimetres for the part number
  db::DimensionRecord dims;
};

Size MakeSize(Random& r, const Family& f) {
  Size s;
  s.a = r.Between(5, 80);
  s.b = std::max(2, s.a / 2 + r.Between(-2, 2));
  s.c = std::max(2, s.a / 3 + r.Between(-2, 3));
  const double a = s.a + r.Between(0, 9) / 10.0;
  const double b = s.b + r.Between(0, 9) / 10.0;
  const double c = s.c + r.Between(0, 9) / 10.0;
  const double extra[] = {a, b, c, a * 0.7, b * 0.6, c * 0.5, a * 0.35, b * 0.25};
  const int letters = f.toroid ? 3 : r.Between(4, 8);
  for (int i = 0; i < letters; ++i) {
    s.dims.dim[i] = Stored(extra[i]);
    if (r.Chance(70)) {
      s.dims.tolPlus[i] = static_cast<uint8_t>(r.Between(5, 30));
      s.dims.tolMinus[i] = static_cast<uint8_t>(r.Between(5, 30));
    } else if (r.Chance(20)) {
      s.dims.tolPlus[i] = 255;  // a maximum
    }
  }
  return s;
}

db::CurveRecord MakeCurve(Random& r, int kind) {
  db::CurveRecord c;
  c.frameKind = static_cast<uint8_t>(kind);
  c.verticalMin = 1;
  c.verticalMax = 10000;
  c.horizontalMin = 10;
  c.horizontalMax = 1e6f;
  const int n = r.Between(4, 12);
  c.entryCount = static_cast<uint8_t>(n);
  float x = 20;
  for (int i = 0; i < n; ++i) {
    c.body.push_back(x);
    c.body.push_back(static_cast<float>(r.Between(100, 9000)));
    x *= 2.5f;
  }
  return c;
}

}  // namespace

db::DatabaseContents GenerateContents(int coreCount, uint32_t seed) {
  Random r(seed * 0x100000001B3ull + 1);
  db::CodeTables tables;
  db::LoadCodeTables(tables);
  db::DatabaseContents out;
  out.dbDateText = "Generated " + std::to_string(seed);
  out.dbRevisionText = "Rev " + std::to_string(coreCount);

  for (const MaterialPick& p : kMaterialPicks) {
    const int words = WordCount(tables.MaterialNames(p.vendor, p.type));
    db::MaterialEntry m;
    m.record.vendorCode = static_cast<uint8_t>(p.vendor);
    m.record.typeCode = static_cast<uint8_t>(p.type);
    m.record.nameIndex = static_cast<uint8_t>(r.Between(0, words - 1));
    m.record.initialPermeability = static_cast<float>(r.Between(10, 150) * 100);
    m.record.initialPermeabilityFreq = 10000;
    m.record.saturationFluxDensity = static_cast<float>(r.Between(3000, 5200));
    m.record.saturationFieldStrength = 15;
    m.record.coerciveForce = static_cast<float>(r.Between(1, 40)) / 100.0f;
    m.record.frequencyMin = 1000;
    m.record.frequencyMax = static_cast<float>(r.Between(1, 100)) * 1e5f;
    m.record.curieTemperature = static_cast<int16_t>(r.Between(130, 300));
    m.record.specificGravity = static_cast<float>(r.Between(45, 50)) / 10.0f;
    if (r.Chance(75)) {
      m.hasNotes = true;
      m.notes = "POWER MATERIAL FOR " + std::to_string(r.Between(1, 500)) + " KHZ";
    }
    m.curves.emplace_back(1, MakeCurve(r, 1));
    if (r.Chance(50)) m.curves.emplace_back(6, MakeCurve(r, 6));
    out.materials.push_back(std::move(m));
  }

  for (int k = 1; k <= kGeneratedFigureCount; ++k) {
    // Any bytes do for these figures: a move, a few lines, an end mark.
    std::string cga = {1, static_cast<char>(k), 10, 2, 40, 0, 2, 0, 30, 0};
    std::string ega = {1, static_cast<char>(k), 18, 2, 40, 0, 2, 0, 52, 0, 0};
    out.figures.push_back({cga, ega});
  }

  std::vector<std::vector<Size>> sizes;
  for (const Family& f : kFamilies) {
    std::vector<Size> pool;
    for (int i = 0; i < kSizesPerFamily; ++i) pool.push_back(MakeSize(r, f));
    sizes.push_back(std::move(pool));
  }

  out.cores.reserve(static_cast<size_t>(std::max(coreCount, 0)));
  constexpr int kFamilyCount = static_cast<int>(std::size(kFamilies));
  for (int i = 0; i < coreCount; ++i) {
    const int family = r.Between(0, kFamilyCount - 1);
    const Family& f = kFamilies[family];
    const Size& s = sizes[family][r.Between(0, kSizesPerFamily - 1)];
    const db::MaterialEntry& m = out.materials[r.Between(0, kGeneratedMaterialCount - 1)];

    db::CoreEntry e;
    db::CoreRecord& c = e.record;
    c.matVendorCode = m.record.vendorCode;
    c.matTypeCode = m.record.typeCode;
    c.matNameIndex = m.record.nameIndex;
    c.formCode = static_cast<uint8_t>(f.form);
    c.pathLength = static_cast<int16_t>(s.a * 25 + r.Between(0, 50));
    c.effectiveArea = static_cast<int16_t>(s.b * s.c * 10 + r.Between(0, 99));
    c.minimumArea = r.Chance(60) ? static_cast<int16_t>(c.effectiveArea * 9 / 10) : 0;
    c.effectiveVolume = static_cast<int16_t>(std::min(32000, c.pathLength * c.effectiveArea / 100));
    const int centigrams = s.a * s.b * s.c * 3 + r.Between(0, 200);
    c.weight = centigrams <= 32767 ? static_cast<int16_t>(centigrams)
                                   : static_cast<int16_t>(-std::min(32767, centigrams / 10));
    c.figureNumber = r.Chance(90) ? static_cast<int16_t>(r.Between(1, kGeneratedFigureCount)) : 0;
    c.inductanceFactor = static_cast<float>(r.Between(25, 12000)) * 1e-9f;
    switch (r.Between(0, 2)) {
      case 0: c.alTolerancePlus = 25; c.alToleranceMinus = 25; break;
      case 1: c.alTolerancePlus = 0; c.alToleranceMinus = 255; break;
      default: break;
    }
    c.bobbinNumber = r.Chance(15) ? static_cast<int16_t>(r.Between(1, 9999)) : 0;

    const std::string material = tables.MaterialName(c.matVendorCode, c.matTypeCode,
                                                     c.matNameIndex);
    e.partNumber = std::string(f.prefix) + std::to_string(s.a) + "/" + std::to_string(s.b) +
                   "/" + std::to_string(s.c) + "-" + material;
    if (r.Chance(20)) e.partNumber += "-A" + std::to_string(r.Between(40, 999));
    if (r.Chance(35)) {
      e.notes = r.Chance(50) ? "Gapped " + std::to_string(r.Between(1, 20) * 50) + " um"
                             : "Also in pairs; order " + std::to_string(r.Between(100, 999));
    }
    e.dimensions = s.dims;
    out.cores.push_back(std::move(e));
  }
  return out;
}

}  // namespace testsupport
