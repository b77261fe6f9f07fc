// Values as the screens and the printed reports show them, one way for
// both: a masked value that never runs out of its columns, the same or
// blanks for a value not given, and the frequency text.
#pragma once

#include <string>
#include <string_view>

namespace catalogue {

// `value` with `mask`, or the mask's width in "*" when the mask cannot show
// it: a value from a damaged or unusual record never prints the mask's
// overflow mark ("%" and all its digits) and never runs into the next column.
std::string MaskedValue(std::string_view mask, double value);
// MaskedValue when `given`, else as many blanks as the mask is wide.
std::string MaskedOrBlank(bool given, std::string_view mask, double value);

// A frequency in hertz as 7 characters: below 1,000,000 Hz in kHz, otherwise
// in MHz; the scaled value with "#.# " below 10, "### " below 1000 and "####"
// above, and the unit right after: 250 kHz gives "250 kHz", 2.5 MHz "2.5 MHz"
// and 500 Hz "0.5 kHz". The mask is chosen by the value as it will be shown,
// so 9.96 kHz, which "#.#" would round to a fourth position, shows " 10 kHz".
// A value that even "####" cannot show (10,000 MHz and more, or not a
// number) shows "****" before the unit, so the text stays 7 wide.
std::string FormatFrequency(float hz);

// The frequency a screen or a report takes as not given: not above 0.001 Hz
// on the material screens, not above 1 Hz in the printed material formats.
inline constexpr float kScreenFrequencyFloor = 0.001f;
inline constexpr float kPrintFrequencyFloor = 1.0f;
// FormatFrequency for a frequency above `floor`, else 7 blanks.
std::string FrequencyOrBlank(float hz, float floor);

}  // namespace catalogue
