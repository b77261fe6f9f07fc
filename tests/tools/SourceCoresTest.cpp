// cores.txt: what each kind of core and shape line turns into, the effective
// parameters computed from the dimensions, and the exact message for a bad
// line.
#include "tools/SourceParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/EffectiveParameters.h"
#include "tools/SourceTestSupport.h"

namespace tools {
namespace {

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

// One source text feeds this test and the override test below. T-1 takes its form, figure, sizes
// and dimensions from shape S through "like", while the E core writes its own fields. The 2 passed
// to the parser is the number of figures that exist, so "figure 2" is the highest reference
// accepted here.
TEST(ParseCoreSource, TurnsEachFieldIntoItsStoredUnit) {
  std::vector<db::CoreEntry> cores;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseCoreSource(kCoreSource, "cores.txt", Codes(), 2, cores, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(cores.size(), 3u);

  const db::CoreEntry& t = cores[0];
  EXPECT_EQ(t.partNumber, "T-1");
  // The material is stored as three numbers: vendor, type, and the position of the name in that
  // vendor's list, counted from 0. "26" is therefore the third name of MicroMetals Powdered-Iron.
  EXPECT_EQ(t.record.matVendorCode, 10);
  EXPECT_EQ(t.record.matTypeCode, 2);
  EXPECT_EQ(t.record.matNameIndex, 2);
  EXPECT_EQ(t.record.formCode, 20);
  EXPECT_EQ(t.record.figureNumber, 2);
  // The sizes are integers in small units: 5.14 cm is stored in 0.01 cm as 514, 0.231 cm^2 in
  // 0.001 cm^2 as 231, and 1.19 cm^3 in 0.01 cm^3 as 119.
  EXPECT_EQ(t.record.pathLength, 514);
  EXPECT_EQ(t.record.effectiveArea, 231);
  // Shape S writes lm, Ae and Ve but no Amin. Nothing is computed for it then, and Amin stays 0,
  // the value that stands for "not given".
  EXPECT_EQ(t.record.minimumArea, 0);
  EXPECT_EQ(t.record.effectiveVolume, 119);
  EXPECT_EQ(t.record.weight, 770);
  EXPECT_FLOAT_EQ(t.record.inductanceFactor, 4.6e-8f);
  EXPECT_EQ(t.record.alTolerancePlus, 10);
  EXPECT_EQ(t.record.alToleranceMinus, 10);
  // A dimension is held in thousandths of a millimetre, so 20.2 mm is 20200. "max" puts the marker
  // 255 on the plus side: the value is itself the upper bound, and no percentage is meant.
  EXPECT_EQ(t.dimensions.dim[0], 20200);
  EXPECT_EQ(t.dimensions.tolPlus[0], 255);
  EXPECT_EQ(t.dimensions.tolMinus[0], 0);
  EXPECT_EQ(t.dimensions.dim[1], 12600);
  EXPECT_EQ(t.dimensions.tolPlus[1], 0);
  EXPECT_EQ(t.dimensions.tolMinus[1], 255);
  // "max -1.5" uses both bytes in different ways: the plus side holds the marker 255, the minus
  // side a real tolerance of 15 tenths of a percent.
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
  // A positive weight counts hundredths of a gram, as 7.7 g gives 770 above. 392 g would be 39200,
  // more than a signed 16-bit number holds, so it is stored in tenths with a minus sign as the
  // mark of the coarser unit.
  EXPECT_EQ(e.record.weight, -3920);
  EXPECT_EQ(e.record.figureNumber, 0);
  // "AlTol min" makes the given Al a lower bound, marked by 255 on the minus side just as for a
  // dimension.
  EXPECT_EQ(e.record.alTolerancePlus, 0);
  EXPECT_EQ(e.record.alToleranceMinus, 255);
  EXPECT_EQ(e.record.bobbinNumber, 42);
  // The same sign convention as for the weight: 42.15 mm would be 42150 thousandths, so it is
  // stored as hundredths, negated. B at 21.2 mm still fits the fine unit and stays positive. Code
  // that reads a dimension must look at the sign before scaling.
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

// T-2 starts as a copy of shape S and then writes lm and C itself. The path length becomes 6 cm,
// 600, in place of 514, while Ae and A keep the shape's values.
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
  // The shape's C is "6.35 max -1.5", stored with the marker 255 on its plus side. Were only the
  // number replaced, 7 mm would wrongly be kept as an upper bound.
  EXPECT_EQ(t2.dimensions.tolPlus[2], 0) << "an overriding dimension brings its own tolerance";
}

// A shape without lm, Ae and Ve gets them from its dimensions; one that
// gives any of them keeps what it gives.
TEST(ParseCoreSource, ComputesEffectiveParametersLeftOut) {
  // The four cores cover the cases in turn: all three values left out, one of them given by the
  // core on top of its shape, Amin alone given, and a form that has no formula. The last one must
  // still parse without an error.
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
  // The effective path is shorter than the mean circumference, because flux crowds towards the
  // inner edge: pi x 20 mm would be 62.83 mm and give 628, not 602.
  EXPECT_EQ(t1.pathLength, 602);       // 60.18 mm
  EXPECT_EQ(t1.effectiveArea, 489);    // 48.93 mm^2
  EXPECT_EQ(t1.effectiveVolume, 294);  // 2944 mm^3
  EXPECT_EQ(t1.minimumArea, 500);      // 5 x 10 mm
  const db::CoreRecord& t2 = cores[1].record;
  EXPECT_EQ(t2.effectiveArea, 500);
  EXPECT_EQ(t2.pathLength, 0) << "a core that gives one of the three is taken as it stands";
  EXPECT_EQ(t2.effectiveVolume, 0);
  const db::CoreRecord& e1 = cores[2].record;
  // Amin is not one of the values that stop the computation: shape E gives it, yet lm and Ae are
  // still worked out. The margins of 1 and 2 stored units leave room for rounding in the expected
  // figures.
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
  // The middle is half the sum of the signed tolerances. "26 max -7.6" spans -7.6 % to 0, so its
  // middle is -3.8 % and the factor 0.962; "+1 -5" gives -2 % and 0.98. The marker 255 must not
  // enter this sum as 25.5 %, which the second and third rings would show.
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
    // The expected values come from the formula function itself, called with the nominal
    // millimetres, so this loop checks which dimensions are fed in and how results are scaled, not
    // the formula. In stored units a path of 60.18 mm becomes 602 and a volume of 2944 mm^3
    // becomes 294.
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
  // This guards the test itself. The nominal ring is about 25.01 x 14.99 x 10.00 mm, with a wall
  // section near 50.1 mm^2 against 57.6 mm^2 as written. If both rounded to the same stored
  // numbers, the loop above could not tell which one was used.
  const auto nominal = ToroidConstants(26 * 0.962, 14.7 * 1.02, 10.2 * 0.98);
  ASSERT_TRUE(written && nominal);
  EXPECT_NE(std::lround(written->ae * 10), std::lround(nominal->ae * 10));
  EXPECT_NE(std::lround(written->le * 10), std::lround(nominal->le * 10));
}

TEST(ParseCoreSource, NamesFileLineAndFieldOfABadLine) {
  // Several limits follow from the storage: 327.67 mm and 3276.7 g are 32767 in the coarser units,
  // and a tolerance ends at 25.4 % because 255 is the marker. "lm 0.004" is 0.4 of a unit and
  // would round to the "not given" value. "form EE" is refused only because the block already has
  // a form.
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
  // The sign's UTF-8 bytes are split from "2.5%" because a hex escape takes in as many hex digits
  // as follow, and the 2 would become part of it. That case also shows that a percent sign is
  // accepted after the number.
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
    // The tolerance never shifts the stored value: "12 max -2" still stores 12 mm, and its middle
    // matters only when effective parameters are computed.
    EXPECT_EQ(cores[0].dimensions.dim[0], 12000) << c.line;
    EXPECT_EQ(cores[0].dimensions.tolPlus[0], c.plus) << c.line;
    EXPECT_EQ(cores[0].dimensions.tolMinus[0], c.minus) << c.line;
  }
}

// The file name in the message is the one passed in, path included. An unknown material must yield
// this error alone, without a second one saying that the material is missing.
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

}  // namespace
}  // namespace tools
