// The derived texts of one core that several screens and the printed output
// show the same way: weight, dimension with its tolerances, Al tolerance.
// Every number goes through text::FormatMask.
#pragma once

#include <cstdint>
#include <string>

namespace catalogue {

// The stored weight w as 6 characters: 0 gives blanks; w > 0 counts 0.01 g
// ("###.##"); w < 0 counts 0.1 g, shown with "####.#" above 999 g and with
// "###.##" otherwise.
std::string WeightText(int16_t storedWeight);

// One dimension with its tolerance bytes (0.1 %; 255 in `plus` marks a
// maximum, in `minus` a minimum) as 18 characters:
//   "###.##  Max  +##.#"   value, then the minus tolerance when one is given
//   "###.##  Min  +##.#"   value, then the plus tolerance when one is given
//   "###.## +##.# +##.#"   value, plus and minus tolerance
//   "###.##            "   value without tolerance (plus 0, minus 0)
// A stored 0 (no such dimension) gives 18 blanks, and so does a dimension
// marked both maximum and minimum, which has nothing sensible to show.
std::string ToleranceText(int16_t storedDimension, uint8_t plus, uint8_t minus);

// The Al tolerance bytes (whole percent) as 10 characters: " +## +## %"
// with plus and -minus when plus is above 0; "  Min" and blanks for plus 0
// with minus 255 (Al is a minimum value); blanks otherwise.
std::string AlToleranceText(uint8_t plus, uint8_t minus);

}  // namespace catalogue
