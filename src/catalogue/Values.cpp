// Masked values and the frequency text.
#include "catalogue/Values.h"

#include "text/FormatMask.h"

namespace catalogue {

std::string FormatFrequency(float hz) {
  // The unit is settled before any rounding, and a NaN fails this comparison and so counts as MHz.
  const bool kilo = hz < 1000000.0f;
  const float scaled = kilo ? hz / 1000.0f : hz / 1000000.0f;
  const char* unit = kilo ? "kHz" : "MHz";
  if (scaled < 10.0f && text::FitsMask("#.#", scaled)) return text::FormatMask("#.# ", scaled) + unit;
  // 999,999 Hz scales to 999.999, which "###" would round to a fourth digit, so it falls through
  // to "####" and shows "1000kHz".
  if (scaled < 1000.0f && text::FitsMask("###", scaled)) return text::FormatMask("### ", scaled) + unit;
  if (text::FitsMask("####", scaled)) return text::FormatMask("####", scaled) + unit;
  return std::string("****") + unit;
}

std::string MaskedValue(std::string_view mask, double value) {
  if (!text::FitsMask(mask, value)) return std::string(mask.size(), '*');
  return text::FormatMask(mask, value);
}

std::string MaskedOrBlank(bool given, std::string_view mask, double value) {
  return given ? MaskedValue(mask, value) : std::string(mask.size(), ' ');
}

std::string FrequencyOrBlank(float hz, float floor) {
  // A NaN fails this comparison too and gives blanks; the 7 matches the fixed width of
  // FormatFrequency.
  return hz > floor ? FormatFrequency(hz) : std::string(7, ' ');
}

}  // namespace catalogue
