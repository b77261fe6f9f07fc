// materials.txt: the material names of the code tables, what each material
// and curve line turns into, and the exact message for a bad line.
#include "tools/SourceParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/SourceTestSupport.h"

namespace tools {
namespace {

// ---------------------------------------------------------------- material names

TEST(FindMaterialCode, GivesTheWordNumberOfTheNameInItsList) {
  // An empty string returned means success, and any other text is the error message. The three
  // codes come back through the reference arguments, with the name counted from 0: in "3B7 3B9
  // 3C6A 3C8" the name 3C8 has number 3.
  const db::CodeTables codes = Codes();
  uint8_t v = 0, t = 0, k = 0;
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, MnZn Ferrite, 3C8", v, t, k), "");
  EXPECT_EQ(v, 11);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(k, 3);
  // Letter case and blanks around the commas do not matter. The variables still hold the codes of
  // the first lookup, so the checks also show that all three are written anew.
  EXPECT_EQ(FindMaterialCode(codes, "micrometals ,powdered-iron,  26", v, t, k), "");
  EXPECT_EQ(v, 10);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(k, 2);
  // The last word of a list without a trailing blank.
  EXPECT_EQ(FindMaterialCode(codes, "SEI, Powdered-Iron, 35", v, t, k), "");
  // The number is turned back into its word through the code table, so this holds wherever "35"
  // stands in the list, and shows that a word ended by the end of the string is found.
  EXPECT_EQ(db::NthWord(k, codes.MaterialNames(13, 2)), "35");
}

TEST(FindMaterialCode, NamesTheKnownNamesWhenTheNameIsUnknown) {
  // The parts are tried from left to right and the first unknown one is reported with the
  // alternatives at that level. The table's own spelling counts: "Phillips" is a vendor and
  // "Philips" is not.
  const db::CodeTables codes = Codes();
  uint8_t v = 0, t = 0, k = 0;
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, MnZn Ferrite, 3C9", v, t, k),
            "\"3C9\" is not a material of Phillips, MnZn Ferrite "
            "(known: 3B7 3B9 3C6A 3C8 3D3 3E2A 3E5 3C85 3F3)");
  // A vendor and a type can both be known while their list of names is empty. The message then
  // says "none" instead of leaving a gap after "known:".
  EXPECT_EQ(FindMaterialCode(codes, "Siemens, NiZn Ferrite, K1", v, t, k),
            "\"K1\" is not a material of Siemens, NiZn Ferrite (known: none)");
  // rfind with position 0 can match only at the start, so this compares the beginning of the
  // message and leaves the rest of the vendor list free to change.
  EXPECT_EQ(FindMaterialCode(codes, "Philips, MnZn Ferrite, 3C8", v, t, k).rfind(
                "\"Philips\" is not a vendor (known: Allegheny-Ludnum, ", 0),
            0u);
  EXPECT_EQ(FindMaterialCode(codes, "Phillips, Ferrite, 3C8", v, t, k).rfind(
                "\"Ferrite\" is not a material type (known: MnZn Ferrite, ", 0),
            0u);
  EXPECT_EQ(FindMaterialCode(codes, "Phillips 3C8", v, t, k),
            "write the material as VENDOR, TYPE, NAME (for example Phillips, MnZn Ferrite, 3C8)");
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

// The first material has a plain curve and a family of curves, the second only the fields a
// material must give. The second header also has to close the curve and material still open above
// it.
TEST(ParseMaterialSource, FillsTheRecordNotesAndCurves) {
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseMaterialSource(kMaterialSource, "materials.txt", Codes(), materials, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(materials.size(), 2u);
  const db::MaterialEntry& m = materials[0];
  EXPECT_EQ(m.record.vendorCode, 3);
  EXPECT_EQ(m.record.typeCode, 1);
  // 0 is a real position here, the first name in the list, and does not mean that the name is
  // absent.
  EXPECT_EQ(m.record.nameIndex, 0);
  EXPECT_EQ(m.record.initialPermeability, 800.0f);
  EXPECT_EQ(m.record.saturationFluxDensity, 2900.0f);
  EXPECT_EQ(m.record.curieTemperature, 130);
  EXPECT_EQ(m.record.lossFactorTemp, -10);
  EXPECT_EQ(m.record.frequencyMax, 5e7f);
  // An optional field that is not written stays 0; the source gives a highest frequency but no
  // lowest.
  EXPECT_EQ(m.record.frequencyMin, 0.0f);
  EXPECT_TRUE(m.hasNotes);
  // Notes are converted from UTF-8 to code page 437, where the micro sign is the single byte E6.
  // The letter i is no hex digit, so the literal needs no split after the escape.
  EXPECT_EQ(m.notes, "\xE6i 800");

  ASSERT_EQ(m.curves.size(), 2u);
  EXPECT_EQ(m.curves[0].first, 6);
  const db::CurveRecord& plain = m.curves[0].second;
  EXPECT_EQ(plain.frameKind, 6);
  EXPECT_EQ(plain.verticalMin, 10.0f);
  EXPECT_EQ(plain.verticalMax, 1000.0f);
  EXPECT_EQ(plain.horizontalMin, 1e5f);
  EXPECT_EQ(plain.horizontalMax, 1e9f);
  // The count is of points, while the body holds two floats for each, horizontal value first: 2
  // points make 4 floats.
  EXPECT_EQ(plain.entryCount, 2);
  EXPECT_EQ(plain.body, (std::vector<float>{1e5f, 800, 1e7f, 600}));

  // Two curves: the second starts after a separator below both minima and
  // the first curve's label; the last label closes the record.
  EXPECT_EQ(m.curves[1].first, 8);
  const db::CurveRecord& family = m.curves[1].second;
  // The count covers the points of both members, 2 + 2, and leaves out the separator and the
  // labels. The body therefore has 12 floats, not 8, and its size cannot be had from the count
  // alone.
  EXPECT_EQ(family.entryCount, 4);
  EXPECT_EQ(family.body,
            (std::vector<float>{200, 3, 1000, 40, 50, 0.5f, 25000, 200, 12, 1000, 160, 100000}));

  EXPECT_FALSE(materials[1].hasNotes);
  EXPECT_TRUE(materials[1].curves.empty());
}

// A long curve is written over several points lines (as dump writes it,
// eight pairs a line); they add up in order.
TEST(ParseMaterialSource, AddsUpThePointsLinesOfACurve) {
  // The lines hold two, one and two pairs, so a later points line must add to the body and not
  // replace it. The negative horizontal values are allowed because this axis is linear.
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

// A material with the fields it must give (lines 1-4), then `lead` and the
// bad line: refused with the bad line's message alone.
void ExpectMaterialRefused(const std::string& lead, const BadLine& c) {
  const std::string text = std::string("material TDK, MnZn Ferrite, PC40\n") +
                           "  initialPermeability 2300\n  saturationFluxDensity 5100\n" +
                           "  curieTemperature 215\n" + lead + c.line + "\n";
  std::vector<db::MaterialEntry> materials;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseMaterialSource(text, "materials.txt", Codes(), materials, errors)) << c.line;
  // The whole list is compared, so a second error that merely follows from the first would fail
  // the test too.
  EXPECT_EQ(errors, std::vector<std::string>{c.message}) << c.line;
}

TEST(ParseMaterialSource, NamesFileLineAndFieldOfABadLine) {
  // "initialPermeability many" reports the repetition and not the bad number, so the check for a
  // repeated field comes first. A flux density must not be negative, while lossFactorTemp may be,
  // as the -10 above shows, but must be whole.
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
  for (const BadLine& c : cases) ExpectMaterialRefused("  ", c);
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
  for (const BadLine& c : cases) ExpectMaterialRefused("  curve 4\n ", c);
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
      // Horizontal values start at 2 and end at 157 at most, and the vertical value is 5. All lie
      // inside the axes from 1 to 1000, so the number of points is the only thing that can be
      // refused.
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
  // The first member's 100 points fill places 0 to 199, the separator takes 200 and 201, and its
  // label 202. The second member's 155 points run from 203 to 512, which leaves 513 for the last
  // label.
  EXPECT_EQ(c.body[200], 0.5f) << "the separator at half the minima";
  EXPECT_EQ(c.body[202], 100.0f) << "then the label of the curve it ends";
  EXPECT_EQ(c.body.back(), 200.0f);

  errors.clear();
  // Members of 100 and 156 points would each fit a byte alone. The limit applies to their sum, so
  // the error is reported at the curve's header and not at a family line.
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

}  // namespace
}  // namespace tools
