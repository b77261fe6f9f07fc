// The database source parsers: stored-unit conversions, what each kind of
// source line turns into, and the exact message for a bad line.
#include "tools/SourceParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/EffectiveParameters.h"
#include "tools/SourceText.h"

namespace tools {
namespace {

db::CodeTables Codes() {
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  return codes;
}

// ---------------------------------------------------------------- units

struct DimensionCase {
  const char* text;
  int16_t stored;  // 0: refused
};

TEST(DimensionToStored, KeepsThousandthsUpTo32767AndHundredthsAbove) {
  const DimensionCase cases[] = {
      {"32.767", 32767},  {"32.77", -3277},  {"32.7674", 32767}, {"32.7675", -3277},
      {"0.001", 1},       {"1.0005", 1001},  {"4", 4000},        {"40", -4000},
      {"327.67", -32767}, {"102.0", -10200}, {"327.68", 0},      {"0.0004", 0},
      {"0", 0},           {"-1", 0},         {"12,5", 0},        {"", 0},
  };
  for (const DimensionCase& c : cases) {
    int16_t stored = 12345;
    const std::string problem = DimensionToStored(c.text, stored);
    if (c.stored == 0) {
      EXPECT_FALSE(problem.empty()) << c.text;
      EXPECT_EQ(stored, 12345) << c.text << " must leave the field alone";
    } else {
      EXPECT_EQ(problem, "") << c.text;
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

TEST(WeightToStored, KeepsHundredthsUpTo32767AndTenthsAbove) {
  const DimensionCase cases[] = {
      {"327.67", 32767}, {"327.7", -3277},  {"327.674", 32767}, {"327.675", -3277},
      {"0.01", 1},       {"2.5", 250},      {"1234.5", -12345}, {"3276.7", -32767},
      {"3276.8", 0},     {"0.004", 0},      {"-3", 0},
  };
  for (const DimensionCase& c : cases) {
    int16_t stored = 0;
    const std::string problem = WeightToStored(c.text, stored);
    if (c.stored == 0) {
      EXPECT_FALSE(problem.empty()) << c.text;
    } else {
      EXPECT_EQ(problem, "") << c.text;
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

TEST(ScaledToStored, RoundsToTheUnitAndRefusesWhatDoesNotFit) {
  int16_t stored = 0;
  EXPECT_EQ(ScaledToStored("9.7", 2, "cm", stored), "");
  EXPECT_EQ(stored, 970);
  EXPECT_EQ(ScaledToStored("0.0525", 3, "cm^2", stored), "");
  EXPECT_EQ(stored, 53);  // half away from zero
  EXPECT_EQ(ScaledToStored("327.67", 2, "cm", stored), "");
  EXPECT_EQ(stored, 32767);
  EXPECT_EQ(ScaledToStored("0", 2, "cm", stored), "");
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(ScaledToStored("327.675", 2, "cm", stored),
            "\"327.675\" cm is too large (at most 327.67 cm)");
  EXPECT_EQ(ScaledToStored("1e3", 3, "cm^2", stored),
            "\"1e3\" cm^2 is too large (at most 32.767 cm^2)");
}

TEST(ToleranceToStored, CountsTenthsOfAPercentBelow255) {
  uint8_t stored = 0;
  EXPECT_EQ(ToleranceToStored("2", stored), "");
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(ToleranceToStored("2.5%", stored), "");
  EXPECT_EQ(stored, 25);
  EXPECT_EQ(ToleranceToStored("25.4", stored), "");
  EXPECT_EQ(stored, 254);
  EXPECT_EQ(ToleranceToStored("25.5", stored), "\"25.5\" is not a tolerance in 0..25.4 %");
  EXPECT_FALSE(ToleranceToStored("-1", stored).empty());
}

// ---------------------------------------------------------------- material names

TEST(FindMaterialCode, GivesTheWordNumberOfTheNameInItsList) {
  const db::CodeTables codes = Codes();
  uint8_t v = 0, t = 0, k = 0;
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, MnZn Ferrite, 3C8", v, t, k), "");
  EXPECT_EQ(v, 11);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(FindMaterialCode(codes, "micrometals ,powdered-iron,  26", v, t, k), "");
  EXPECT_EQ(v, 10);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(k, 2);
  // The last word of a list without a trailing blank.
  EXPECT_EQ(FindMaterialCode(codes, "SEI, Powdered-Iron, 35", v, t, k), "");
  EXPECT_EQ(db::NthWord(k, codes.MaterialNames(13, 2)), "35");
}

TEST(FindMaterialCode, NamesTheKnownNamesWhenTheNameIsUnknown) {
  const db::CodeTables codes = Codes();
  uint8_t v = 0, t = 0, k = 0;
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, MnZn Ferrite, 3C9", v, t, k),
            "\"3C9\" is not a material of Phillips, MnZn Ferrite "
            "(known: 3B7 3B9 3C6A 3C8 3D3 3E2A 3E5 3C85 3F3)");
  EXPECT_EQ(FindMaterialCode(codes, "Siemens, NiZn Ferrite, K1", v, t, k),
            "\"K1\" is not a material of Siemens, NiZn Ferrite (known: none)");
  EXPECT_EQ(FindMaterialCode(codes, "Philips, MnZn Ferrite, 3C8", v, t, k).rfind(
                "\"Philips\" is not a vendor (known: Allegheny-Ludnum, ", 0),
            0u);
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, Ferrite, 3C8", v, t, k).rfind(
                "\"Ferrite\" is not a material type (known: MnZn Ferrite, ", 0),
            0u);
  EXPECT_EQ(FindMaterialCode(codes, "Phillips 3C8", v, t, k),
            "write the material as VENDOR, TYPE, NAME (for example Phillips, MnZn Ferrite, 3C8)");
}

// ---------------------------------------------------------------- cores

constexpr const char* kCoreSource = R"(# a comment line
shape S
  form    Torroid
  figure  2
  lm      5.14
  Ae      0.231
  Ve      1.19
  weight  7.7
  A       20.2 max
  B       12.6 min
  C       6.35 max -1.5

core T-1
  like      S
  material  MicroMetals, Powdered-Iron, 26
  Al        4.6E-8
  AlTol     +-10

core E 42/21/15 big
  material  Phillips, MnZn Ferrite, 3C8
  form      EE
  Amin      1.73
  weight    392
  A         42.15 +-2%
  B         21.2 +2 -1.5
  D         14.8 min +1
  AlTol     min
  bobbin    42
  notes     Loss minimum near 100 °C

core T-2
  like  S
  material  MicroMetals, Powdered-Iron, 52
  lm    6
  C     7
)";

TEST(ParseCoreSource, TurnsEachFieldIntoItsStoredUnit) {
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseCoreSource(kCoreSource, "cores.txt", Codes(), 2, cores, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(cores.size(), 3u);

  const db::CoreEntry& t = cores[0];
  EXPECT_EQ(t.partNumber, "T-1");
  EXPECT_EQ(t.record.matVendorCode, 10);
  EXPECT_EQ(t.record.matTypeCode, 2);
  EXPECT_EQ(t.record.matNameIndex, 2);
  EXPECT_EQ(t.record.formCode, 20);
  EXPECT_EQ(t.record.figureNumber, 2);
  EXPECT_EQ(t.record.pathLength, 514);
  EXPECT_EQ(t.record.effectiveArea, 231);
  EXPECT_EQ(t.record.minimumArea, 0);
  EXPECT_EQ(t.record.effectiveVolume, 119);
  EXPECT_EQ(t.record.weight, 770);
  EXPECT_FLOAT_EQ(t.record.inductanceFactor, 4.6e-8f);
  EXPECT_EQ(t.record.alTolerancePlus, 10);
  EXPECT_EQ(t.record.alToleranceMinus, 10);
  EXPECT_EQ(t.dimensions.dim[0], 20200);
  EXPECT_EQ(t.dimensions.tolPlus[0], 255);
  EXPECT_EQ(t.dimensions.tolMinus[0], 0);
  EXPECT_EQ(t.dimensions.dim[1], 12600);
  EXPECT_EQ(t.dimensions.tolPlus[1], 0);
  EXPECT_EQ(t.dimensions.tolMinus[1], 255);
  EXPECT_EQ(t.dimensions.dim[2], 6350);
  EXPECT_EQ(t.dimensions.tolPlus[2], 255);
  EXPECT_EQ(t.dimensions.tolMinus[2], 15);
  EXPECT_EQ(t.dimensions.dim[3], 0);
  EXPECT_EQ(t.notes, "");

  const db::CoreEntry& e = cores[1];
  EXPECT_EQ(e.partNumber, "E 42/21/15 big");
  EXPECT_EQ(e.record.matVendorCode, 11);
  EXPECT_EQ(e.record.matNameIndex, 3);
  EXPECT_EQ(e.record.formCode, 6);
  EXPECT_EQ(e.record.minimumArea, 1730);
  EXPECT_EQ(e.record.weight, -3920);
  EXPECT_EQ(e.record.figureNumber, 0);
  EXPECT_EQ(e.record.alTolerancePlus, 0);
  EXPECT_EQ(e.record.alToleranceMinus, 255);
  EXPECT_EQ(e.record.bobbinNumber, 42);
  EXPECT_EQ(e.dimensions.dim[0], -4215);
  EXPECT_EQ(e.dimensions.tolPlus[0], 20);
  EXPECT_EQ(e.dimensions.tolMinus[0], 20);
  EXPECT_EQ(e.dimensions.dim[1], 21200);
  EXPECT_EQ(e.dimensions.tolPlus[1], 20);
  EXPECT_EQ(e.dimensions.tolMinus[1], 15);
  EXPECT_EQ(e.dimensions.tolPlus[3], 10);
  EXPECT_EQ(e.dimensions.tolMinus[3], 255);
  EXPECT_EQ(e.notes, "Loss minimum near 100 \xF8" "C");  // the degree sign in code page 437
}

TEST(ParseCoreSource, LetsACoreOverrideWhatItsShapeGives) {
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseCoreSource(kCoreSource, "cores.txt", Codes(), 2, cores, errors));
  const db::CoreEntry& t2 = cores[2];
  EXPECT_EQ(t2.record.pathLength, 600);
  EXPECT_EQ(t2.record.effectiveArea, 231);
  EXPECT_EQ(t2.record.matNameIndex, 5);  // "52" of MicroMetals
  EXPECT_EQ(t2.dimensions.dim[0], cores[0].dimensions.dim[0]);
  EXPECT_EQ(t2.dimensions.dim[2], 7000);
  EXPECT_EQ(t2.dimensions.tolPlus[2], 0) << "an overriding dimension brings its own tolerance";
}

struct BadLine {
  const char* line;
  const char* message;
};

// A shape without lm, Ae and Ve gets them from its dimensions; one that
// gives any of them keeps what it gives.
TEST(ParseCoreSource, ComputesEffectiveParametersLeftOut) {
  const char* source =
      "shape R\n  form Torroid\n  A 25\n  B 15\n  C 10\n"
      "shape E\n  form EE\n  A 42\n  B 21\n  C 15.2\n  D 15.1\n  E 30.1\n  F 11.95\n  Amin 1.75\n"
      "core T-1\n  like R\n  material Phillips, MnZn Ferrite, 3C8\n"
      "core T-2\n  like R\n  material Phillips, MnZn Ferrite, 3C8\n  Ae 0.5\n"
      "core E-1\n  like E\n  material Phillips, MnZn Ferrite, 3C8\n"
      "core B-1\n  material Phillips, MnZn Ferrite, 3C8\n  form Bobbin\n  A 25\n  B 15\n  C 10\n";
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseCoreSource(source, "cores.txt", Codes(), 0, cores, errors)) << errors[0];
  ASSERT_EQ(cores.size(), 4u);
  const db::CoreRecord& t1 = cores[0].record;
  EXPECT_EQ(t1.pathLength, 602);       // 60.18 mm
  EXPECT_EQ(t1.effectiveArea, 489);    // 48.93 mm^2
  EXPECT_EQ(t1.effectiveVolume, 294);  // 2944 mm^3
  EXPECT_EQ(t1.minimumArea, 500);      // 5 x 10 mm
  const db::CoreRecord& t2 = cores[1].record;
  EXPECT_EQ(t2.effectiveArea, 500);
  EXPECT_EQ(t2.pathLength, 0) << "a core that gives one of the three is taken as it stands";
  EXPECT_EQ(t2.effectiveVolume, 0);
  const db::CoreRecord& e1 = cores[2].record;
  EXPECT_NEAR(e1.pathLength, 972, 1);
  EXPECT_NEAR(e1.effectiveArea, 1807, 2);
  EXPECT_EQ(e1.minimumArea, 1750) << "a given Amin is kept";
  const db::CoreRecord& b1 = cores[3].record;
  EXPECT_EQ(b1.pathLength, 0) << "no formula for a bobbin";
  EXPECT_EQ(b1.effectiveArea, 0);
}

// The computation takes each dimension's nominal value, the middle of its
// tolerance band: a data sheet's "26 -2" written as "26 max -7.7" is 25.
// A lone max or min has no band and counts as it stands.
TEST(ParseCoreSource, ComputesFromTheMiddleOfEachToleranceBand) {
  const struct {
    const char* dims;
    double a, b, c;  // the nominal mm the ring is computed from
  } rings[] = {
      {"  A 25 +-2\n  B 15 +-3\n  C 10\n", 25, 15, 10},
      {"  A 26 max -7.6\n  B 14.7 min +4\n  C 10.2 +1 -5\n", 26 * 0.962, 14.7 * 1.02, 10.2 * 0.98},
      {"  A 24 min\n  B 16 max\n  C 10\n", 24, 16, 10},
  };
  for (const auto& r : rings) {
    const std::string source = std::string("core R-1\n  material Phillips, MnZn Ferrite, 3C8\n"
                                           "  form Torroid\n") + r.dims;
    std::vector<db::CoreEntry> cores;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseCoreSource(source, "cores.txt", Codes(), 0, cores, errors)) << errors[0];
    ASSERT_EQ(cores.size(), 1u);
    const auto want = ToroidConstants(r.a, r.b, r.c);
    ASSERT_TRUE(want) << r.dims;
    const db::CoreRecord& got = cores[0].record;
    EXPECT_EQ(got.pathLength, std::lround(want->le * 10)) << r.dims;
    EXPECT_EQ(got.effectiveArea, std::lround(want->ae * 10)) << r.dims;
    EXPECT_EQ(got.effectiveVolume, std::lround(want->ve / 10)) << r.dims;
    EXPECT_EQ(got.minimumArea, std::lround(want->amin * 10)) << r.dims;
  }
  // The written values of the second ring would make another core.
  const auto written = ToroidConstants(26, 14.7, 10.2);
  const auto nominal = ToroidConstants(26 * 0.962, 14.7 * 1.02, 10.2 * 0.98);
  ASSERT_TRUE(written && nominal);
  EXPECT_NE(std::lround(written->ae * 10), std::lround(nominal->ae * 10));
  EXPECT_NE(std::lround(written->le * 10), std::lround(nominal->le * 10));
}

TEST(ParseCoreSource, NamesFileLineAndFieldOfABadLine) {
  const BadLine cases[] = {
      {"lm abc", "cores.txt:4: field lm: \"abc\" is not a number"},
      {"lm 0.004", "cores.txt:4: field lm: \"0.004\" cm rounds to 0, which means not given"},
      {"Ve -1", "cores.txt:4: field Ve: must not be negative"},
      {"A 400", "cores.txt:4: field A: \"400\" mm is too large (at most 327.67 mm)"},
      {"A 12 +-30", "cores.txt:4: field A: \"30\" is not a tolerance in 0..25.4 %"},
      {"A 12 about",
       "cores.txt:4: field A: tolerance not understood; write +-2, +2 -1.5, max, max -2, min or "
       "min +2"},
      {"B 12 max +2",
       "cores.txt:4: field B: tolerance not understood; write +-2, +2 -1.5, max, max -2, min or "
       "min +2"},
      {"H", "cores.txt:4: field H: the dimension in mm is missing"},
      {"weight 3276.8", "cores.txt:4: field weight: \"3276.8\" g is too large (at most 3276.7 g)"},
      {"Al 2500",
       "cores.txt:4: field Al: \"2500\" H is far too large; Al is given in H, so 2500 nH is "
       "2.5E-6"},
      {"Al 1E-12", "cores.txt:4: field Al: \"1E-12\" H is below 1E-11 H and would show as not given"},
      {"AlTol 25", "cores.txt:4: field AlTol: write +-25, +30 -20 or min"},
      {"AlTol +-2.5", "cores.txt:4: field AlTol: \"2.5\" is not a whole percentage in 0..99"},
      {"AlTol +120 -20", "cores.txt:4: field AlTol: \"120\" is not a whole percentage in 0..99"},
      {"AlTol +0 -20",
       "cores.txt:4: field AlTol: a minus tolerance with a plus tolerance of 0 is not shown; give "
       "both"},
      {"figure 3", "cores.txt:4: field figure: figure 3 does not exist (there are 2)"},
      {"figure 256", "cores.txt:4: field figure: \"256\" is not a figure number 0..255"},
      {"bobbin -4", "cores.txt:4: field bobbin: \"-4\" is not a bobbin number 0..32767"},
      {"colour red", "cores.txt:4: field colour: unknown field of a core"},
      {"form EE", "cores.txt:4: field form: given twice"},
      {"like E99", "cores.txt:4: field like: no shape named \"E99\""},
      {"notes", "cores.txt:4: field notes: text missing"},
      {"notes tab\there", "cores.txt:4: field notes: the text holds a control character"},
      {"notes \xE2\x82\xAC 5", "cores.txt:4: field notes: character U+20AC has no code page 437 form"},
  };
  for (const BadLine& c : cases) {
    const std::string text = std::string("core X1\n  material Phillips, MnZn Ferrite, 3C8\n") +
                             "  form EE\n  " + c.line + "\n";
    std::vector<db::CoreEntry> cores;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseCoreSource(text, "cores.txt", Codes(), 2, cores, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0], c.message);
  }
}

// Each way of writing a dimension's tolerance, as the tolerance bytes it
// stores: tenths of a percent, 255 for the side the value bounds.
TEST(ParseCoreSource, ReadsEveryToleranceFormOfADimension) {
  const struct {
    const char* line;
    int plus, minus;
  } cases[] = {
      {"A 12", 0, 0},
      {"A 12 +-2", 20, 20},
      {"A 12 \xC2\xB1" "2.5%", 25, 25},  // the plus-minus sign, in UTF-8
      {"A 12 +1.5 -2", 15, 20},
      {"A 12 max", 255, 0},
      {"A 12 max -2", 255, 20},
      {"A 12 min", 0, 255},
      {"A 12 min +0.5", 5, 255},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("core X1\n  material Phillips, MnZn Ferrite, 3C8\n") +
                             "  form EE\n  " + c.line + "\n";
    std::vector<db::CoreEntry> cores;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseCoreSource(text, "cores.txt", Codes(), 2, cores, errors))
        << c.line << ": " << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(cores.size(), 1u);
    EXPECT_EQ(cores[0].dimensions.dim[0], 12000) << c.line;
    EXPECT_EQ(cores[0].dimensions.tolPlus[0], c.plus) << c.line;
    EXPECT_EQ(cores[0].dimensions.tolMinus[0], c.minus) << c.line;
  }
}

TEST(ParseCoreSource, RefusesAnUnknownMaterialNameAtItsLine) {
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseCoreSource("core X\n  material Phillips, MnZn Ferrite, 3C9\n  form EE\n",
                               "data/cores.txt", Codes(), 0, cores, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "data/cores.txt:2: field material: \"3C9\" is not a material of Phillips, MnZn "
            "Ferrite (known: 3B7 3B9 3C6A 3C8 3D3 3E2A 3E5 3C85 3F3)");
}

TEST(ParseCoreSource, ReportsMissingFieldsAtTheBlockHeader) {
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseCoreSource("lm 3\n\ncore X\n  lm 2\ncore\n  form RM\n", "cores.txt", Codes(),
                               0, cores, errors));
  const std::vector<std::string> expected = {
      "cores.txt:1: field lm: outside a core or shape block",
      "cores.txt:3: field material: missing",
      "cores.txt:3: field form: missing",
      "cores.txt:5: field core: text missing",
      "cores.txt:5: field material: missing",
  };
  EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------- materials

constexpr const char* kMaterialSource = R"(material Fair-Rite, NiZn Ferrite, 43
  initialPermeability    800
  saturationFluxDensity  2900
  curieTemperature       130
  lossFactorTemp         -10
  frequencyMax           5e7
  notes                  µi 800
  curve 6
    frame       6
    vertical    10 1000
    horizontal  1e5 1e9
    points      1e5 800  1e7 600
  curve 8
    frame       8
    vertical    1 1000
    horizontal  100 10000
    family 25000:   200 3  1000 40
    family 100000:  200 12  1000 160
material TDK, MnZn Ferrite, PC40
  initialPermeability    2300
  saturationFluxDensity  5100
  curieTemperature       215
)";

TEST(ParseMaterialSource, FillsTheRecordNotesAndCurves) {
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseMaterialSource(kMaterialSource, "materials.txt", Codes(), materials, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(materials.size(), 2u);
  const db::MaterialEntry& m = materials[0];
  EXPECT_EQ(m.record.vendorCode, 3);
  EXPECT_EQ(m.record.typeCode, 1);
  EXPECT_EQ(m.record.nameIndex, 0);
  EXPECT_EQ(m.record.initialPermeability, 800.0f);
  EXPECT_EQ(m.record.saturationFluxDensity, 2900.0f);
  EXPECT_EQ(m.record.curieTemperature, 130);
  EXPECT_EQ(m.record.lossFactorTemp, -10);
  EXPECT_EQ(m.record.frequencyMax, 5e7f);
  EXPECT_EQ(m.record.frequencyMin, 0.0f);
  EXPECT_TRUE(m.hasNotes);
  EXPECT_EQ(m.notes, "\xE6i 800");

  ASSERT_EQ(m.curves.size(), 2u);
  EXPECT_EQ(m.curves[0].first, 6);
  const db::CurveRecord& plain = m.curves[0].second;
  EXPECT_EQ(plain.frameKind, 6);
  EXPECT_EQ(plain.verticalMin, 10.0f);
  EXPECT_EQ(plain.verticalMax, 1000.0f);
  EXPECT_EQ(plain.horizontalMin, 1e5f);
  EXPECT_EQ(plain.horizontalMax, 1e9f);
  EXPECT_EQ(plain.entryCount, 2);
  EXPECT_EQ(plain.body, (std::vector<float>{1e5f, 800, 1e7f, 600}));

  // Two curves: the second starts after a separator below both minima and
  // the first curve's label; the last label closes the record.
  EXPECT_EQ(m.curves[1].first, 8);
  const db::CurveRecord& family = m.curves[1].second;
  EXPECT_EQ(family.entryCount, 4);
  EXPECT_EQ(family.body,
            (std::vector<float>{200, 3, 1000, 40, 50, 0.5f, 25000, 200, 12, 1000, 160, 100000}));

  EXPECT_FALSE(materials[1].hasNotes);
  EXPECT_TRUE(materials[1].curves.empty());
}

// A long curve is written over several points lines (as dump writes it,
// eight pairs a line); they add up in order.
TEST(ParseMaterialSource, AddsUpThePointsLinesOfACurve) {
  const char* source =
      "material TDK, MnZn Ferrite, PC40\n  initialPermeability 2300\n"
      "  saturationFluxDensity 5100\n  curieTemperature 215\n  curve 3\n    frame 3\n"
      "    vertical 0 5000\n    horizontal -50 250\n    points -40 1500  0 2000\n"
      "    points 25 2300\n    points 100 3900  200 900\n";
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseMaterialSource(source, "materials.txt", Codes(), materials, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(materials[0].curves.size(), 1u);
  const db::CurveRecord& c = materials[0].curves[0].second;
  EXPECT_EQ(c.entryCount, 5);
  EXPECT_EQ(c.body, (std::vector<float>{-40, 1500, 0, 2000, 25, 2300, 100, 3900, 200, 900}));
}

TEST(ParseMaterialSource, NamesFileLineAndFieldOfABadLine) {
  const BadLine cases[] = {
      {"initialPermeability many", "materials.txt:5: field initialPermeability: given twice"},
      {"coerciveForce x", "materials.txt:5: field coerciveForce: \"x\" is not a number"},
      {"residualFluxDensity -3", "materials.txt:5: field residualFluxDensity: must not be negative"},
      {"lossFactorTemp 25.5",
       "materials.txt:5: field lossFactorTemp: \"25.5\" is not a whole number of degrees"},
      {"hysteresis 3", "materials.txt:5: field hysteresis: unknown field of a material"},
      {"points 1 2", "materials.txt:5: field points: belongs to a curve; start it with \"curve N\""},
      {"curve 11", "materials.txt:5: field curve: \"11\" is not a curve number 1-10"},
  };
  for (const BadLine& c : cases) {
    const std::string text = std::string("material TDK, MnZn Ferrite, PC40\n") +
                             "  initialPermeability 2300\n  saturationFluxDensity 5100\n" +
                             "  curieTemperature 215\n  " + c.line + "\n";
    std::vector<db::MaterialEntry> materials;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseMaterialSource(text, "materials.txt", Codes(), materials, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0], c.message);
  }
}

TEST(ParseMaterialSource, RefusesCurvesTheGraphsWouldMisread) {
  const BadLine cases[] = {
      {"frame 2\n vertical 0 1\n horizontal 0 1\n points 0 0",
       "materials.txt:6: field frame: \"2\" is not a frame kind the graphs draw (1, 3-11)"},
      {"frame 3\n vertical 0 1\n points 0 0",
       "materials.txt:5: field horizontal: missing in curve 4"},
      {"frame 3\n vertical 1 0\n horizontal 0 1\n points 0 0",
       "materials.txt:7: field vertical: the lowest value must be below the highest"},
      {"frame 8\n vertical 1 1000\n horizontal 100 1000\n points 200 5 50 3",
       "materials.txt:9: field points: point (50, 3) lies below the lowest axis value and would "
       "read as the end of a curve"},
      {"frame 5\n vertical 0 100\n horizontal 0 1000\n points 1 100",
       "materials.txt:5: field horizontal: a logarithmic axis of frame 5 needs a lowest value "
       "above 0"},
      {"frame 3\n vertical 0 1\n horizontal 0 1\n family 100: 1 1\n family 200: 1 1",
       "materials.txt:9: field family: a family of curves needs a frame with two logarithmic "
       "axes (1, 6, 8, 9, 10)"},
      {"frame 8\n vertical 1 10\n horizontal 1 10\n family 100: 1 1",
       "materials.txt:9: field family: a family needs at least two curves; give a single curve "
       "as points"},
      {"frame 3\n vertical 0 1\n horizontal 0 1\n points 1 2 3",
       "materials.txt:9: field points: expects pairs of numbers (horizontal value, vertical "
       "value); 3 numbers given"},
      {"frame 3\n vertical 0 1\n horizontal 0 1",
       "materials.txt:5: field curve: curve 4 has no points"},
      {"frame 8\n vertical 1 10\n horizontal 1 10\n points 2 2\n family 100: 2 2\n family 200: 2 2",
       "materials.txt:5: field curve: curve 4 gives both points and family lines"},
      {"frame 4\n vertical 0 10\n horizontal 1 10\n points 2 0  -3 1",
       "materials.txt:9: field points: a logarithmic axis cannot show -3"},
      // Each member of a family is checked, not only the first.
      {"frame 8\n vertical 1 10\n horizontal 1 10\n family 100: 2 2\n family 200: 2 2  0.5 3",
       "materials.txt:10: field family: point (0.5, 3) lies below the lowest axis value and "
       "would read as the end of a curve"},
  };
  for (const BadLine& c : cases) {
    const std::string text = std::string("material TDK, MnZn Ferrite, PC40\n") +
                             "  initialPermeability 2300\n  saturationFluxDensity 5100\n" +
                             "  curieTemperature 215\n  curve 4\n " + c.line + "\n";
    std::vector<db::MaterialEntry> materials;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseMaterialSource(text, "materials.txt", Codes(), materials, errors)) << c.line;
    ASSERT_EQ(errors.size(), 1u) << c.line;
    EXPECT_EQ(errors[0], c.message);
  }
}

// A family's entries count every point of every member; the count is one
// byte, so 255 fit and 256 do not.
TEST(ParseMaterialSource, CountsTheEntriesOfAFamilyAndRefusesMoreThan255) {
  auto family = [](int points) {
    std::string text =
        "material TDK, MnZn Ferrite, PC40\n  initialPermeability 2300\n"
        "  saturationFluxDensity 5100\n  curieTemperature 215\n  curve 8\n  frame 8\n"
        "  vertical 1 1000\n  horizontal 1 1000\n";
    for (int member = 0; member < 2; ++member) {
      text += "  family " + std::to_string(100 * (member + 1)) + ":";
      const int n = member == 0 ? 100 : points - 100;
      for (int k = 0; k < n; ++k) text += " " + std::to_string(k + 2) + " 5";
      text += "\n";
    }
    return text;
  };
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseMaterialSource(family(255), "materials.txt", Codes(), materials, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(materials[0].curves.size(), 1u);
  const db::CurveRecord& c = materials[0].curves[0].second;
  EXPECT_EQ(c.entryCount, 255);
  // 255 points, the separator (a point and the first label), the last label.
  EXPECT_EQ(c.body.size(), 255u * 2 + 3 + 1);
  EXPECT_EQ(c.body[200], 0.5f) << "the separator at half the minima";
  EXPECT_EQ(c.body[202], 100.0f) << "then the label of the curve it ends";
  EXPECT_EQ(c.body.back(), 200.0f);

  errors.clear();
  EXPECT_FALSE(ParseMaterialSource(family(256), "materials.txt", Codes(), materials, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "materials.txt:5: field curve: curve 8 has 256 points; at most 255 fit");
}

TEST(ParseMaterialSource, RefusesAnUnknownNameAMissingValueAndATwin) {
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseMaterialSource(
      "material TDK, MnZn Ferrite, PC99\n  initialPermeability 1\n  saturationFluxDensity 1\n"
      "  curieTemperature 1\n"
      "material TDK, MnZn Ferrite, PC40\n  initialPermeability 1\n  curieTemperature 1\n"
      "material TDK, MnZn Ferrite, pc30\n  initialPermeability 1\n  saturationFluxDensity 1\n"
      "  curieTemperature 1\n"
      "material TDK, MnZn Ferrite, PC30\n  initialPermeability 1\n  saturationFluxDensity 1\n"
      "  curieTemperature 1\n",
      "materials.txt", Codes(), materials, errors));
  const std::vector<std::string> expected = {
      "materials.txt:1: field material: \"PC99\" is not a material of TDK, MnZn Ferrite (known: "
      "H5A H5B H5B2 H5C2 H5D H5E HP3 HP4 HP5 H6A H6A3 H6B H6F H6H3 H6K H6Z H7A H7B H7C1 H7C2 H3T "
      "PC30 PC40 H1B H1D HF60)",
      "materials.txt:5: field saturationFluxDensity: missing",
      "materials.txt:12: field material: this material is already given at line 8",
  };
  EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------- database.txt

TEST(ParseDatabaseSource, TakesBothTrailerTexts) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseDatabaseSource("# header\ndbDateText  Sample 2026-12\ndbRevisionText Rev 1.1\n",
                                  "database.txt", contents, errors));
  EXPECT_EQ(contents.dbDateText, "Sample 2026-12");
  EXPECT_EQ(contents.dbRevisionText, "Rev 1.1");
}

TEST(ParseDatabaseSource, ReportsUnknownAndMissingTexts) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseDatabaseSource("dbDateText Sample\ndbDate Sample\n", "database.txt", contents,
                                   errors));
  const std::vector<std::string> expected = {
      "database.txt:2: field dbDate: unknown field (known: dbDateText, dbRevisionText)",
      "database.txt:2: field dbRevisionText: missing",
  };
  EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------- source text

TEST(SplitSourceLines, DropsCommentsAndBlanksAndKeepsLineNumbers) {
  const auto lines = SplitSourceLines("\xEF\xBB\xBF# c\r\n\n  lm   9.7  \r\n\tnotes a # b\nend");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].key, "lm");
  EXPECT_EQ(lines[0].value, "9.7");
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].value, "a # b") << "a '#' after text is text";
  EXPECT_EQ(lines[2].key, "end");
  EXPECT_EQ(lines[2].value, "");
}

TEST(SingleText, ReadsBackAsTheSameSingle) {
  for (float v : {0.0f, 300000.0f, 4.8e-6f, 1.39e-7f, 0.18f, -50.0f, 1e9f, 3.4e38f, 1.0e-11f}) {
    const auto back = ParseSingle(SingleText(v));
    ASSERT_TRUE(back.has_value()) << SingleText(v);
    EXPECT_EQ(*back, v) << SingleText(v);
  }
  EXPECT_EQ(SingleText(300000.0f), "300000");
  EXPECT_EQ(SingleText(4.8e-6f), "4.8E-6");
}

}  // namespace
}  // namespace tools
