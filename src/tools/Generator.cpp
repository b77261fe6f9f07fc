// The generated database. The numbers follow the rough proportions of real
// ferrite cores (Ve close to lm x Ae, weight close to 4.8 g per cm^3) so
// that searches and sorts over them behave like searches over a catalogue.
#include "tools/Generator.h"

#include <cmath>
#include <string>

#include "db/CodeTables.h"
#include "tools/FigureAssembler.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

// xorshift32: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [lo, hi).
  double Between(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

constexpr const char* kMaterials[] = {
    "Phillips, MnZn Ferrite, 3C8",    "Phillips, MnZn Ferrite, 3F3",
    "Siemens, MnZn Ferrite, N27",     "Siemens, MnZn Ferrite, N67",
    "TDK, MnZn Ferrite, PC40",        "TDK, MnZn Ferrite, H7C1",
    "Magnetics, MnZn Ferrite, P",     "Magnetics, MnZn Ferrite, F",
    "Fair-Rite, MnZn Ferrite, 77",    "Fair-Rite, NiZn Ferrite, 43",
    "MicroMetals, Powdered-Iron, 26", "Magnetics, Moly-Permalloy, 125",
};

struct FormChoice {
  const char* form;
  int figure;
};
constexpr FormChoice kForms[] = {{"EE", 1}, {"EI", 1}, {"POT", 2}, {"Torroid", 3},
                                 {"RM", 4}, {"ETD", 1}, {"PQ", 4}, {"CC/UU", 0}};

// Four plain figures: a body outline with one or two dimensions.
constexpr const char* kFigurePrograms[] = {
    "mleft 80; mup 20; rect 160 40; mup 10; mright 80; dimh 80; mup 10; label \"A\"",
    "circle 60; mleft 90; dimv 20; mleft 10; label \"B\"",
    "circle 70; circle 30; mdown 35; dimh 70; mdown 9; label \"A\"",
    "mleft 60; mup 15; rect 120 30; mright 140; mdown 15; dimv 15; mright 10; label \"C\"",
};

int16_t Stored(double value, double unit) {
  const long v = std::lround(value / unit);
  return static_cast<int16_t>(v < 1 ? 1 : (v > 32767 ? 32767 : v));
}

}  // namespace

db::DatabaseContents GenerateDatabase(int coreCount, uint32_t seed) {
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  Random random(seed);
  db::DatabaseContents out;
  out.dbDateText = "Generated " + std::to_string(coreCount);
  out.dbRevisionText = "Seed " + std::to_string(seed);

  uint8_t code[std::size(kMaterials)][3] = {};
  for (size_t i = 0; i < std::size(kMaterials); ++i) {
    FindMaterialCode(codes, kMaterials[i], code[i][0], code[i][1], code[i][2]);
    db::MaterialEntry m;
    m.record.vendorCode = code[i][0];
    m.record.typeCode = code[i][1];
    m.record.nameIndex = code[i][2];
    m.record.initialPermeability = static_cast<float>(std::round(random.Between(60, 5000)));
    m.record.saturationFluxDensity = static_cast<float>(std::round(random.Between(3000, 5200)));
    m.record.curieTemperature = static_cast<int16_t>(random.Between(130, 280));
    m.record.frequencyMin = 1e3f;
    m.record.frequencyMax = static_cast<float>(std::round(random.Between(1e5, 1e7)));
    out.materials.push_back(m);
  }

  for (const char* text : kFigurePrograms) {
    std::vector<std::string> errors;
    const ProgramLine line{1, text};
    const std::string bytes = AssembleProgram(std::span(&line, 1), "generated", errors);
    out.figures.push_back({bytes, bytes});
  }

  int formCodes[std::size(kForms)] = {};
  for (size_t f = 0; f < std::size(kForms); ++f)
    for (int c = 0; c < db::kFormCount; ++c)
      if (codes.FormName(c) == kForms[f].form) formCodes[f] = c;

  db::DimensionRecord dims;
  size_t form = 0;
  for (int i = 0; i < coreCount && i < kMaxGeneratedCores; ++i) {
    if (i % 5 == 0) {
      form = static_cast<size_t>(random.Below(static_cast<int>(std::size(kForms))));
      dims = {};
      const int letters = 3 + random.Below(4);
      for (int k = 0; k < letters; ++k) {
        const double mm = random.Between(2, 70);
        dims.dim[k] = mm <= 32.767 ? Stored(mm, 0.001) : static_cast<int16_t>(-Stored(mm, 0.01));
        const int t = random.Below(4);
        dims.tolPlus[k] = t == 3 ? 255 : static_cast<uint8_t>(t * 10);
        dims.tolMinus[k] = t == 3 ? 0 : static_cast<uint8_t>(t * 10);
      }
    }
    const size_t m = static_cast<size_t>(random.Below(static_cast<int>(std::size(kMaterials))));
    db::CoreEntry e;
    db::CoreRecord& r = e.record;
    r.matVendorCode = code[m][0];
    r.matTypeCode = code[m][1];
    r.matNameIndex = code[m][2];
    r.formCode = static_cast<uint8_t>(formCodes[form]);
    const double lm = random.Between(1, 25), ae = random.Between(0.02, 4);
    r.pathLength = Stored(lm, 0.01);
    r.effectiveArea = Stored(ae, 0.001);
    r.minimumArea = Stored(ae * random.Between(0.8, 1.0), 0.001);
    r.effectiveVolume = Stored(lm * ae, 0.01);
    const double grams = lm * ae * 4.8;
    r.weight = grams <= 327.67 ? Stored(grams, 0.01) : static_cast<int16_t>(-Stored(grams, 0.1));
    r.figureNumber = static_cast<int16_t>(kForms[form].figure);
    r.inductanceFactor = static_cast<float>(random.Between(20, 12000) * 1e-9);
    const int tol = random.Below(4);
    r.alTolerancePlus = tol == 0 ? 0 : static_cast<uint8_t>(tol * 10 - 5);
    r.alToleranceMinus = tol == 0 ? 255 : r.alTolerancePlus;
    r.bobbinNumber = static_cast<int16_t>(random.Below(3) == 0 ? 0 : 1000 + random.Below(9000));
    e.partNumber = "GEN-" + std::to_string(100000 + i);
    if (random.Below(4) == 0) e.notes = "Generated core " + std::to_string(i + 1);
    e.dimensions = dims;
    out.cores.push_back(std::move(e));
  }
  return out;
}

}  // namespace tools
