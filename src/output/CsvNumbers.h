// The number texts of the comma-delimited lines, written into a character
// buffer without building a string. Each writes exactly the text CsvNumber
// (Formats.h) gives for the same value, and answers the end of what it
// wrote; none writes more than kCsvNumberRoom characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace output {

inline constexpr size_t kCsvNumberRoom = 16;

// A stored integer over 10^decimals (decimals 0-3, |value| below 10^6):
// CsvNumber of the single-precision quotient, made from the integer alone
// ("1.78", ".001", "-2", "0").
char* WriteScaledNumber(char* at, int32_t value, int decimals);

// CsvNumber(value) of a single-precision value ("5.645039E-07", ".15",
// "1E+07", "NAN"). The values from 1E-11 up to 1E+07 in magnitude, Al's
// range and more, take an exact integer path: the value's seven significant
// digits, correctly rounded (a tie to even), from its mantissa times a power
// of five; the others go through CsvNumber.
char* WriteSingleNumber(char* at, float value);

}  // namespace output
