// The key parts of every core and material key, by table.
#include "catalogue/SortKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using catalogue::CoreKeyPart;
using catalogue::MaterialKeyPart;

TEST(SortKeys, NumberPartsAreTheNumberTextRightAlignedAndCutOnTheRight) {
  struct Case {
    double value;
    int width;
    std::string part;
  };
  const std::vector<Case> cases{
      {0, 6, "     0"},     {1250, 6, "  1250"},     {-5, 4, "  -5"},
      {0.15, 6, "   .15"},  {5.5, 10, "       5.5"}, {12, 10, "        12"},
      {1234567, 4, " 123"},   {12345, 5, " 1234"},   {1e7, 8, "   1E+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogue::NumberPart(c.value, c.width), c.part) << c.value;
  EXPECT_EQ(catalogue::TextPart("E42/21/15-3C90", 12), "E42/21/15-3C");
  EXPECT_EQ(catalogue::TextPart("P1", 5), "P1   ");
}

TEST(SortKeys, TheEntryTailIsLittleEndianTwosComplement) {
  struct Case {
    int16_t entry;
    std::string tail;
  };
  const std::vector<Case> cases{{1, std::string("\x01\x00", 2)},
                                {256, std::string("\x00\x01", 2)},
                                {-7, "\xF9\xFF"},
                                {32767, "\xFF\x7F"},
                                {-32767, std::string("\x01\x80", 2)}};
  for (const Case& c : cases) {
    EXPECT_EQ(catalogue::EntryTail(c.entry), c.tail) << c.entry;
    EXPECT_EQ(catalogue::EntryFromTail("key" + c.tail), c.entry) << c.entry;
  }
  // Record 256 sorts before record 1, and a tagged core after the untagged
  // cores of its low byte.
  EXPECT_LT(catalogue::EntryTail(256), catalogue::EntryTail(1));
  EXPECT_LT(catalogue::EntryTail(7), catalogue::EntryTail(-7));
}

TEST(SortKeys, EveryCoreKeyAddsItsPart) {
  db::CoreRecord c;
  c.matVendorCode = 11;
  c.matTypeCode = 2;
  c.matNameIndex = 7;
  c.formCode = 6;
  c.pathLength = 970;
  c.effectiveArea = 1780;
  c.inductanceFactor = 4.2e-6f;
  c.weight = -12345;  // 1234.5 g
  c.figureNumber = 0x0102;
  db::DimensionRecord d;
  d.dim = {12500, -1250, 0, 4000, -4000, 999, 5, 32767};
  struct Case {
    int choice;
    std::string part;
  };
  const std::vector<Case> cases{
      {1, "E42/21/15-3C"},   {2, "\x0B"},          {3, "\x02"},          {4, "\x07"},
      {5, "\x06"},           {6, "   970"},        {7, "  1780"},        {8, "      420000"},
      {9, "   61725"},       {10, "  1250"},       {11, "  1250"},       {12, "     0"},
      {13, "   400"},        {14, "  4000"},       {15, "    99"},       {16, "     0"},
      {17, "  3276"},        {18, "\x02\x01"},     {0, ""},              {21, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(CoreKeyPart(k.choice, c, d, "E42/21/15-3C90"), k.part) << k.choice;
  db::CoreRecord light = c;
  light.weight = 150;  // 1.5 g
  EXPECT_EQ(CoreKeyPart(9, light, d, ""), "      75");
}

TEST(SortKeys, AlIsRoundedToWholeHundredthsOfANanohenryHalvesToEven) {
  db::CoreRecord c;
  db::DimensionRecord d;
  const struct {
    float al;
    std::string part;
  } cases[] = {{0, "           0"}, {1.5e-9f, "         150"}, {2.4e-11f, "           2"},
               {0.5e-11f, "           0"}, {2.5e-11f, "           2"}, {1.6e-11f, "           2"}};
  for (const auto& k : cases) {
    c.inductanceFactor = k.al;
    EXPECT_EQ(CoreKeyPart(8, c, d, ""), k.part) << k.al;
  }
}

TEST(SortKeys, TheWindowAreaKeysTruncateTheirScaledValues) {
  // Zero window area (no formula for figure 0) gives zero parts of the
  // right widths; the formulas themselves are the window-area tests' matter.
  db::CoreRecord c;
  c.effectiveArea = 500;
  db::DimensionRecord d;
  EXPECT_EQ(CoreKeyPart(19, c, d, ""), "       0");
  EXPECT_EQ(CoreKeyPart(20, c, d, ""), "        0");
}

// Figures with a window: Aw x 1000 in eight columns and 10 x Aw x Ae in
// nine, each cut to its whole part (a fraction of .5 or more is not rounded
// up).
TEST(SortKeys, TheWindowAreaKeysScaleAKnownAwAndCutItsFraction) {
  const struct {
    const char* what;
    int16_t figure;
    int16_t c, d;  // dimensions C and D in 0.001 mm
    int16_t ae;    // 0.001 cm^2
    std::string aw;    // J-Aw
    std::string aeAw;  // K-Ae*Aw
  } cases[] = {
      // C x D = 1 x 0.1237 cm^2: 123.7 and 10 x 0.1237 x 500 = 618.5.
      {"rectangle with fractions", 2, 10000, 1237, 500, "     123", "      618"},
      // 0.5 x 0.25 = 0.125 cm^2: 125 and 625 exactly.
      {"rectangle exact", 2, 5000, 2500, 500, "     125", "      625"},
      // A round window 2 cm across: 355/113 cm^2 = 3.14159..., so 3141.59
      // and 942477.9 with Ae 30000.
      {"round window", 1, 20000, 0, 30000, "    3141", "   942477"},
  };
  for (const auto& k : cases) {
    db::CoreRecord c;
    c.figureNumber = k.figure;
    c.effectiveArea = k.ae;
    db::DimensionRecord d;
    d.dim[2] = k.c;
    d.dim[3] = k.d;
    EXPECT_EQ(CoreKeyPart(19, c, d, ""), k.aw) << k.what;
    EXPECT_EQ(CoreKeyPart(20, c, d, ""), k.aeAw) << k.what;
  }
}

TEST(SortKeys, MaterialKeysAreCodesRightAlignedNumbersOrNothing) {
  db::MaterialRecord m;
  m.vendorCode = 3;
  m.typeCode = 1;
  m.initialPermeability = 2300;
  m.maximumPermeability = 5500;
  m.saturationFluxDensity = 4900;
  m.residualFluxDensity = 1500.5f;
  m.coerciveForce = 0.15f;
  m.relativeLossFactor = 12;
  m.disaccommodationFactor = -2;
  m.curieTemperature = 215;
  m.frequencyMax = 1e6f;
  const float values[] = {2300, 5500, 4900, 1500.5f, 0.15f, 12, -2};  // entries 3 to 9
  const std::vector<std::string> parts{"\x03", "\x01", "", " 215", ""};
  EXPECT_EQ(MaterialKeyPart(1, m), parts[0]);
  EXPECT_EQ(MaterialKeyPart(2, m), parts[1]);
  EXPECT_EQ(MaterialKeyPart(10, m), parts[2]);
  EXPECT_EQ(MaterialKeyPart(11, m), parts[3]);
  EXPECT_EQ(MaterialKeyPart(12, m), parts[4]);
  for (int choice = 3; choice <= 9; ++choice)
    EXPECT_EQ(MaterialKeyPart(choice, m), catalogue::OrderedNumberPart(values[choice - 3])) << choice;
}

// The material values' parts compare as the values do, where their decimal
// texts right-aligned would not (12 before 5.5, .2 before .15, 1E-06 after
// .5); equal values give equal parts.
TEST(SortKeys, OrderedPartsCompareInTheValuesNumericOrder) {
  const float ascending[] = {-1e6f, -12, -5.5f, -0.15f, 0, 1e-6f, 2.5e-6f, 0.15f, 0.2f, 0.5f,
                             1, 5.5f, 12, 1500.5f, 4900, 1e7f, 3e38f};
  for (size_t i = 0; i < std::size(ascending); ++i) {
    EXPECT_EQ(catalogue::OrderedNumberPart(ascending[i]).size(), 4u);
    EXPECT_EQ(catalogue::OrderedNumberPart(ascending[i]), catalogue::OrderedNumberPart(ascending[i]));
    for (size_t j = i + 1; j < std::size(ascending); ++j)
      EXPECT_LT(catalogue::OrderedNumberPart(ascending[i]), catalogue::OrderedNumberPart(ascending[j]))
          << ascending[i] << " against " << ascending[j];
  }
}

// Whole numbers keep their digits however large: 10,000,000 is no "1E+07"
// (which would sort before " 9999999"), and one digit too many for the field
// takes the leading blank's place.
TEST(SortKeys, WholeNumberPartsNeverTakeAnExponent) {
  const struct {
    double value;
    int width;
    const char* part;
  } cases[] = {{0, 6, "     0"},        {1250, 6, "  1250"},       {-5, 4, "  -5"},
               {9999999, 8, " 9999999"}, {1e7, 8, "10000000"},      {1.5e7, 12, "    15000000"},
               {123456789, 8, " 1234567"}};  // two digits too many: cut on the right
  for (const auto& c : cases) EXPECT_EQ(catalogue::WholeNumberPart(c.value, c.width), c.part) << c.value;
  EXPECT_LT(catalogue::WholeNumberPart(9999999, 8), catalogue::WholeNumberPart(1e7, 8));
  // Al of 1.5E-4 H per turn squared and of 9E-5: in order, as digits.
  db::CoreRecord big, small;
  big.inductanceFactor = 1.5e-4f;
  small.inductanceFactor = 9e-5f;
  const db::DimensionRecord dims;
  EXPECT_EQ(CoreKeyPart(8, big, dims, ""), "    15000000");
  EXPECT_LT(CoreKeyPart(8, small, dims, ""), CoreKeyPart(8, big, dims, ""));
}

}  // namespace
