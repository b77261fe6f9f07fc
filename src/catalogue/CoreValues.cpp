// Weight, tolerance and fitted texts of a core.
#include "catalogue/CoreValues.h"

#include "db/Records.h"
#include "text/FormatMask.h"

namespace catalogue {

std::string WeightText(int16_t storedWeight) {
  if (storedWeight == 0) return std::string(6, ' ');
  // A positive weight counts 0.01 g, so the largest, 32767, is 327.67 g and fits three digits.
  if (storedWeight > 0) return text::FormatMask("###.##", db::WeightGrams(storedWeight));
  const float grams = db::WeightGrams(storedWeight);
  // Here the unit is 0.1 g, so the weight can outgrow three digits: -9990 is 999.0 g and keeps
  // "###.##", -9991 is 999.1 g and takes "####.#".
  return text::FormatMask(grams > 999.0f ? "####.#" : "###.##", grams);
}

std::string ToleranceText(int16_t storedDimension, uint8_t plus, uint8_t minus) {
  constexpr uint8_t kLimit = 255;
  // Both bytes at 255 must be caught before the maximum test below, which would otherwise show
  // such a dimension as a maximum alone.
  if (storedDimension == 0 || (plus == kLimit && minus == kLimit)) return std::string(18, ' ');
  const float mm = db::DimensionMm(storedDimension);
  const float tPlus = static_cast<float>(plus) / 10.0f;
  // The divisor -10 gives the tolerance its sign: a byte of 25 becomes -2.5.
  const float tMinus = static_cast<float>(minus) / -10.0f;

  if (plus == kLimit) {
    if (minus == 0) return text::FormatMask("###.##  Max       ", mm);
    return text::FormatMask("###.##  Max  +##.#", mm, tMinus);
  }
  if (minus == kLimit) {
    if (plus == 0) return text::FormatMask("###.##  Min       ", mm);
    return text::FormatMask("###.##  Min  +##.#", mm, tPlus);
  }
  if (plus == 0 && minus == 0) return text::FormatMask("###.##            ", mm);
  return text::FormatMask("###.## +##.# +##.#", {mm, tPlus, tMinus});
}

std::string AlToleranceText(uint8_t plus, uint8_t minus) {
  if (plus > 0) return text::FormatMask(" +## +## %", plus, -static_cast<int>(minus));
  if (minus == 255) return "  Min" + std::string(5, ' ');
  return std::string(10, ' ');
}

}  // namespace catalogue
