// Whether a number fits its mask's field: the check the entries make before
// they take a value that they echo in a mask.
#include "text/FormatMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

TEST(FitsMask, AgreesWithWhatFormatMaskShows) {
  const struct {
    std::string_view mask;
    double value;
    bool fits;
  } cases[] = {
      {"###.##", 999.99, true},
      {"###.##", 999.994, true},     // rounds down to 999.99
      {"###.##", 999.995, false},    // rounds up to 1000.00
      {"###.##", 12345, false},
      {"###.##", 1e30, false},
      {"###.##", 0, true},
      {"###.##", 1e-30, true},       // shown as 0.00
      {"###.##", -99.99, true},      // the sign takes the free position
      {"###.##", -999.99, false},
      {"##.##", 50, true},
      {"##.##", 100, false},
      {"###.#", 999.9, true},
      {"###.#", 999.95, false},
      {"###.###", 999.999, true},
      {"###.###", 1000, false},
      {"#.##^^^^", 1e30, true},      // exponent form shows any size
      {"#.##^^^^", 3.4e38, true},
      {"####,", 1234, true},         // "1,234"
      {"####,", 12345, false},       // "12,345" needs six positions
      {"Ref Figure: ####", 9999, true},
      {"Ref Figure: ####", 10000, false},
      {"###.##", std::numeric_limits<double>::infinity(), false},
      {"###.##", std::numeric_limits<double>::quiet_NaN(), false},
      {"###.##", 1e39, false},       // beyond single precision
      {"\\   \\", 123456789, true},  // a text field cuts what it shows
      {"no field", 5, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FitsMask(c.mask, c.value), c.fits) << c.mask << " with " << c.value;
    if (c.fits) {
      EXPECT_EQ(text::FormatMask(c.mask, c.value).find('%'), std::string::npos) << c.mask << " with " << c.value;
    }
  }
}

// The largest value an entry takes for a mask: the last float that fits,
// so the next one up overflows the field; its text is the largest the
// mask shows.
TEST(LargestThatFits, IsTheLastNumberBeforeTheFieldOverflows) {
  const struct {
    std::string_view mask;
    std::string_view shown;
  } cases[] = {
      {"##.##", "99.99"},
      {"###.#", "999.9"},
      {"###.##", "999.99"},
      {"###.###", "999.999"},
      {",#####", "99,999"},
      {",### ", "999 "},
      {",#.##", "99.99"},  // the comma is one position more
      {"####", "9999"},
      {".##", ".99"},
      {",##########,. ", "999,999,900. "},  // past 7 digits the float's digits
  };
  for (const auto& c : cases) {
    const float largest = text::LargestThatFits(c.mask);
    EXPECT_TRUE(text::FitsMask(c.mask, largest)) << c.mask;
    EXPECT_FALSE(text::FitsMask(c.mask, std::nextafter(largest, std::numeric_limits<float>::infinity()))) << c.mask;
    std::string shown = text::FormatMask(c.mask, largest);
    shown.erase(0, shown.find_first_not_of(' '));
    EXPECT_EQ(shown, c.shown) << c.mask;
  }
  // Fields that show any number.
  for (std::string_view mask : {"#.##^^^^", "\\   \\", "no field"})
    EXPECT_EQ(text::LargestThatFits(mask), std::numeric_limits<float>::max()) << mask;
}

}  // namespace
