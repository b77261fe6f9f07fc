// The derived texts of a core: weight, dimension tolerances, Al tolerance.
#include "catalogue/CoreValues.h"

#include <gtest/gtest.h>

namespace {

using catalogue::AlToleranceText;
using catalogue::ToleranceText;
using catalogue::WeightText;

TEST(WeightText, CountsHundredthsOrTenthsOfAGramBySign) {
  const struct {
    int16_t stored;
    const char* expected;
  } cases[] = {
      {0, "      "},
      {12345, "123.45"},   // 0.01 g steps
      {250, "  2.50"},
      {-12345, "1234.5"},  // 0.1 g steps; above 999 g one decimal
      {-5000, "500.00"},   // 500 g keeps two decimals
      {-9990, "999.00"},   // exactly 999 g is not above the limit
      {-9991, " 999.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(WeightText(c.stored), c.expected) << "stored " << c.stored;
}

TEST(ToleranceText, ShowsTheDimensionWithItsLimitsAndSignedTolerances) {
  const struct {
    int16_t stored;
    int plus, minus;
    const char* expected;
  } cases[] = {
      {0, 20, 20, "                  "},        // no such dimension
      {4200, 255, 255, "                  "},   // both limits: nothing to show
      {4200, 255, 0, "  4.20  Max       "},
      {4200, 255, 50, "  4.20  Max   -5.0"},
      {-4000, 0, 255, " 40.00  Min       "},     // negative stored values count 0.01 mm
      {4200, 0, 0, "  4.20            "},
      {4200, 0, 50, "  4.20  +0.0  -5.0"},
      {4200, 25, 255, "  4.20  Min   +2.5"},
      {4200, 25, 50, "  4.20  +2.5  -5.0"},
      {12345, 5, 105, " 12.35  +0.5 -10.5"},
  };
  for (const auto& c : cases) {
    const std::string text = ToleranceText(c.stored, static_cast<uint8_t>(c.plus), static_cast<uint8_t>(c.minus));
    EXPECT_EQ(text, c.expected) << c.stored << " +" << c.plus << " -" << c.minus;
    EXPECT_EQ(text.size(), 18u);
  }
}

TEST(AlToleranceText, NamesAMinimumOrPrintsPlusAndMinusPercent) {
  const struct {
    int plus, minus;
    const char* expected;
  } cases[] = {
      {0, 0, "          "},    // no tolerance given
      {0, 255, "  Min     "},  // Al is a minimum value
      {0, 30, "          "},   // a minus alone says nothing
      {25, 25, " +25 -25 %"},
      {3, 0, "  +3  +0 %"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AlToleranceText(static_cast<uint8_t>(c.plus), static_cast<uint8_t>(c.minus)), c.expected)
        << "+" << c.plus << " -" << c.minus;
}

}  // namespace
