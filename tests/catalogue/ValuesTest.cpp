// The value texts the screens and the printed reports share.
#include "catalogue/Values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MaskedOrBlank, TheMaskedValueOrBlanksAndStarsAsWideAsTheMask) {
  const struct {
    bool given;
    const char* mask;
    double value;
    const char* text;
  } cases[] = {
      {true, "###.##", 1.5, "  1.50"},
      {false, "###.##", 1.5, "      "},
      {false, "#.###^^^^", 0, "         "},
      {true, "###.##", 1234.5, "******"},  // a value the mask cannot show keeps the column
      {true, "###", 999.4, "999"},
      {true, "###", 999.6, "***"},          // rounds past the mask
      {true, "#.###^^^^", 6e-7, "6.000E-07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalogue::MaskedOrBlank(c.given, c.mask, c.value), c.text) << c.mask << " " << c.value;
  EXPECT_EQ(catalogue::MaskedValue("##.##", std::numeric_limits<double>::quiet_NaN()), "*****");
}

TEST(FormatFrequency, SevenCharactersInKilohertzOrMegahertz) {
  const struct {
    float hz;
    const char* text;
  } cases[] = {
      {250000, "250 kHz"}, {2500000, "2.5 MHz"}, {500, "0.5 kHz"},  {999999, "1000kHz"},
      {9960, " 10 kHz"},   {1000000, "1.0 MHz"}, {25000000, " 25 MHz"}, {1e10f, "****MHz"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(catalogue::FormatFrequency(k.hz), k.text) << k.hz;
    EXPECT_EQ(catalogue::FormatFrequency(k.hz).size(), 7u) << k.hz;
  }
}

// The screens and the reports disagree on purpose about the least frequency
// that is given: each has its own floor.
TEST(FrequencyOrBlank, BlanksUpToTheFloorOfTheScreenOrThePaper) {
  EXPECT_EQ(catalogue::FrequencyOrBlank(0.001f, catalogue::kScreenFrequencyFloor), "       ");
  EXPECT_EQ(catalogue::FrequencyOrBlank(0.5f, catalogue::kScreenFrequencyFloor), "0.0 kHz");
  EXPECT_EQ(catalogue::FrequencyOrBlank(0.5f, catalogue::kPrintFrequencyFloor), "       ");
  EXPECT_EQ(catalogue::FrequencyOrBlank(1.0f, catalogue::kPrintFrequencyFloor), "       ");
  EXPECT_EQ(catalogue::FrequencyOrBlank(2000.0f, catalogue::kPrintFrequencyFloor), "2.0 kHz");
}

}  // namespace
