// Display masks and the plain number-to-text form, as tables of cases.
#include "text/FormatMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using text::FormatMask;
using text::MaskValue;
using text::NumberText;

struct MaskCase {
  std::string_view mask;
  std::vector<MaskValue> values;
  std::string_view expected;
};

// Describes a value list for failure messages.
std::string Describe(const std::vector<MaskValue>& values) {
  std::string out;
  for (const MaskValue& v : values) {
    if (!out.empty()) out += ", ";
    if (const double* d = std::get_if<double>(&v.value)) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", *d);
      out += buf;
    } else {
      out += '"' + std::get<std::string>(v.value) + '"';
    }
  }
  return out;
}

void ExpectTable(const std::vector<MaskCase>& cases) {
  for (const MaskCase& c : cases) {
    EXPECT_EQ(FormatMask(c.mask, std::span<const MaskValue>(c.values)), c.expected)
        << "mask \"" << c.mask << "\" with " << Describe(c.values);
  }
}

TEST(FormatMaskTest, RoundsHalfAwayFromZeroOnTheSevenDigitDecimalForm) {
  ExpectTable({
      {"#.##", {2.675}, "2.68"},       // float 2.67499995..., decimal form 2.675000
      {"##.##", {-2.675}, "-2.68"},
      {"#.##", {1.005}, "1.01"},       // float 1.00499999...
      {"#.##", {0.125}, "0.13"},
      {"###", {0.5}, "  1"},
      {"###", {2.5}, "  3"},
      {"###", {-0.5}, " -1"},
      {"##", {-2.5}, "-3"},
      {"#", {0.5}, "1"},
      {"#", {0.49}, "0"},
      {"###", {999.4}, "999"},
      {"###.##", {123.456}, "123.46"},
      {"#.##########", {0.1}, "0.1000000000"},  // no binary tail digits
      {"########", {16777217.0}, "16777220"},   // only 7 significant digits
      {".#", {0.04}, ".0"},
      {".##", {0.005}, ".01"},
  });
}

TEST(FormatMaskTest, DigitBeforeThePointAlwaysPrintsUnlessTheSignNeedsIt) {
  ExpectTable({
      {"#.##", {0.0}, "0.00"},
      {"##.##", {0.78}, " 0.78"},
      {".##", {0.0}, ".00"},
      {".##", {0.5}, ".50"},
      {"#.##", {-0.5}, "-.50"},
      {"##.##", {-0.5}, "-0.50"},
      {"#.#", {-0.04}, "0.0"},  // rounds to zero: no minus sign
      {"###", {-0.4}, "  0"},
  });
}

TEST(FormatMaskTest, NegativeNumberTakesADigitPosition) {
  ExpectTable({
      {"###", {-5.0}, " -5"},
      {"###", {-12.0}, "-12"},
      {"###.##", {-1.5}, " -1.50"},
      {"######", {-42.0}, "   -42"},
      {",#####", {-2000.0}, "-2,000"},
      {"##.#", {-9.94}, "-9.9"},
      {"+##.#", {-5.0}, " -5.0"},
  });
}

TEST(FormatMaskTest, LeadingPlusPrintsTheSignNextToTheDigits) {
  ExpectTable({
      {"+##.#", {2.5}, " +2.5"},
      {"+##.#", {-5.0}, " -5.0"},
      {"+##.#", {12.34}, "+12.3"},
      {"+##", {0.0}, " +0"},
      {"+.##", {0.5}, "+.50"},
  });
}

TEST(FormatMaskTest, CommasGroupTheWholeDigitsInThrees) {
  ExpectTable({
      {"#,###", {1234.0}, "1,234"},
      {"####,", {1234.0}, "1,234"},
      {"####,", {100.0}, "  100"},
      {",#####", {2000.0}, " 2,000"},
      {",#####", {10000.0}, "10,000"},
      {",#####", {999.0}, "   999"},
      {",### ", {12.0}, "  12 "},
      {",#.##", {9.99}, " 9.99"},
      {"####,.", {250.0}, "  250."},
      {"####,. kHz", {12.5}, "   13. kHz"},
      {",##########,. ", {1234567.0}, "   1,234,567. "},
      {",##########,. ", {1234.0}, "       1,234. "},
      {",##########,. ", {100.0}, "         100. "},
      {",##########,. ", {0.0}, "           0. "},
      {",##########,. ", {-1234567.0}, "  -1,234,567. "},
  });
}

TEST(FormatMaskTest, TooWideNumberPrintsPercentAndTheWholeNumber) {
  ExpectTable({
      {"##", {123.0}, "%123"},
      {"#.#", {99.99}, "%100.0"},
      {"##", {-12.0}, "%-12"},
      {"###", {999.5}, "%1000"},
      {"###.##", {-123.45}, "%-123.45"},
      {"######", {1234567.0}, "%1234567"},
      {"###", {1e10}, "%10000000000"},
      {".##", {1.5}, "%1.50"},
      {"+##.#", {123.4}, "%+123.4"},
      {"#,###", {-1234.0}, "%-1,234"},
      {"######,", {1234567.0}, "%1,234,567"},
      {",#.##", {1234.5}, "%1,234.50"},
      {"#^^^^", {-1000.0}, "%-1E+03"},  // no position is left for a digit
      {".#^^^^", {-5.0}, "%-.5E+01"},
  });
}

TEST(FormatMaskTest, ExponentFieldsKeepTheFirstDigitSignificant) {
  ExpectTable({
      {"#.###^^^^", {6e-7}, "6.000E-07"},
      {"#.##^^^^", {12345.0}, "1.23E+04"},
      {"#^^^^", {1000.0}, "1E+03"},
      {"#^^^^", {0.0}, "0E+00"},
      {"#.###^^^^", {0.0}, "0.000E+00"},
      {"#.###^^^^", {-6e-7}, "-.600E-06"},
      {"#.##^^^^", {9.9996}, "1.00E+01"},  // the carry moves the exponent
      {"#.##^^^^", {99999.0}, "1.00E+05"},
      {"#.##^^^^", {1.0}, "1.00E+00"},
      {"#.##^^^^", {0.001}, "1.00E-03"},
      {"#.#^^^^", {-12345.0}, "-.1E+05"},
      {"#.#^^^^", {0.25}, "2.5E-01"},
      {"#.###^^^^", {3.4e38}, "3.400E+38"},
      {"#.###^^^^", {1.2345e-30}, "1.235E-30"},
      {"#.###^^^^", {-1.5e30}, "-.150E+31"},
      {"+#.##^^^^", {6e-7}, "+6.00E-07"},
      {"+#.##^^^^", {-6e-7}, "-6.00E-07"},  // "+" gives the sign its own place
      {"Al  #.###^^^^", {2.5e-6}, "Al  2.500E-06"},
  });
}

TEST(FormatMaskTest, TextFieldsAreCutOrPaddedOnTheRight) {
  ExpectTable({
      {"\\  \\", {"ABCDEFG"}, "ABCD"},
      {"\\  \\", {"AB"}, "AB  "},
      {"\\\\", {"XYZ"}, "XY"},
      {"\\ \\", {""}, "   "},
      {"[\\   \\]", {"MPP"}, "[MPP  ]"},
      {"\\   \\", {1.5}, " 1.5 "},   // a number shows as NumberText
      {"####", {"AB"}, "AB  "},       // a text in a numeric field
      {"\\ x", {1.0}, "\\ x"},        // no closing backslash: plain text
  });
}

TEST(FormatMaskTest, LiteralTextAroundAFieldPrintsAsItStands) {
  ExpectTable({
      {"Total Materials   ###", {42.0}, "Total Materials    42"},
      {"Selected for view ###", {7.0}, "Selected for view   7"},
      {"#### Cores", {17.0}, "  17 Cores"},
      {" ####", {5.0}, "    5"},
      {" ##", {12.0}, " 12"},
      {"Figure ##", {3.0}, "Figure  3"},
      {"Wt    ####.#", {12.34}, "Wt      12.3"},
      {"Area  ###.###", {0.5}, "Area    0.500"},
      {"-####.#", {12.3}, "-  12.3"},  // a leading minus is plain text
      {"###.##            ", {1.0}, "  1.00            "},
      {"+ 5%", {1.0}, "+ 5%"},          // no field at all
  });
}

TEST(FormatMaskTest, SeveralFieldsFillInOrder) {
  ExpectTable({
      {"##  ####", {3.0, 120.0}, " 3   120"},
      {"#### Materials  #### Selected", {1234.0, 5.0}, "1234 Materials     5 Selected"},
      {" #### Cores #### Pages", {830.0, 42.0}, "  830 Cores   42 Pages"},
      {"Core Outline #### of #### ", {7.0, 120.0}, "Core Outline    7 of  120 "},
      {"###.## +##.# +##.#", {12.5, 2.5, -5.0}, " 12.50  +2.5  -5.0"},
      {" +## +## %", {25.0, -25.0}, " +25 -25 %"},
      {"##  ####", {3.0}, " 3  "},            // output stops at a field without a value
      {"###", {1.0, 22.0, 333.0}, "  1 22333"},  // the mask starts over
      {"(#)", {1.0, 2.0}, "(1)(2)"},
      {"\\           \\ ###.### ###.### ###.### #.###^^^^ \\ \\ \\  \\ \\   \\ ",
       {"Magnetics", 0.397, 0.38, 3.12, 2.5e-6, "TOROID", "POWDER", "MPP"},
       "Magnetics       0.397   0.380   3.120 2.500E-06 TOR POWD MPP   "},
  });
}

TEST(FormatMaskTest, ValuesThatAreNotFiniteAreMarkedAsOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatMask("####", inf), "%INF");
  EXPECT_EQ(FormatMask("######", -inf), " %-INF");
  EXPECT_EQ(FormatMask("##", std::nan("")), "%NAN");
  EXPECT_EQ(FormatMask("#.##^^^^", 1e39), "    %INF");  // beyond single precision
}

TEST(FormatMaskTest, ConvenienceOverloadsMatchTheGeneralForm) {
  EXPECT_EQ(FormatMask(",#####", 2000), " 2,000");
  EXPECT_EQ(FormatMask("##  ####", 12, 3456), "12  3456");
  EXPECT_EQ(FormatMask("\\    \\ #.#", {"FERRITE", 2.25f}), "FERRIT 2.3");
  EXPECT_EQ(FormatMask("Rec ###", {}), "Rec ");
}

struct TextCase {
  double value;
  std::string_view expected;
};

TEST(NumberTextTest, PrintsSignOrBlankAndUpToSevenDigitsWithoutLeadingZero) {
  const std::vector<TextCase> cases = {
      {0.15, " .15"},     {12.0, " 12"},         {1.5, " 1.5"},
      {0.0, " 0"},        {-0.0, " 0"},          {1234.0, " 1234"},
      {-1.5, "-1.5"},     {-0.15, "-.15"},       {-12.0, "-12"},
      {100.0, " 100"},    {123.456, " 123.456"}, {1.0 / 3.0, " .3333333"},
      {2.0 / 3.0, " .6666667"}, {0.1, " .1"},    {9999999.0, " 9999999"},
      {0.001, " .001"},   {0.0000001, " .0000001"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.expected) << "value " << c.value;
  }
}

TEST(NumberTextTest, UsesExponentFormWhenTheDecimalFormIsUnwieldy) {
  const std::vector<TextCase> cases = {
      {1e7, " 1E+07"},
      {-1e7, "-1E+07"},
      {12345678.0, " 1.234568E+07"},
      {9999999.5, " 1E+07"},  // the float nearest is 10^7
      {1.5e-8, " 1.5E-08"},
      {1.234567e-3, " 1.234567E-03"},
      {-1.234567e-3, "-1.234567E-03"},
      {1.23e-7, " 1.23E-07"},    // 3 digits + 6 zeros exceed 8
      {1.1e-7, " .00000011"},    // 2 digits + 6 zeros do not
      {1e-8, " .00000001"},      // 1 digit + 7 zeros do not
      {3.4e38, " 3.4E+38"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.expected) << "value " << c.value;
  }
}

TEST(NumberTextTest, FollowsTextToFormALabel) {
  EXPECT_EQ("; Bobbin" + NumberText(1234), "; Bobbin 1234");
}

}  // namespace
