// The number texts of the comma-delimited lines, written into a character
// buffer without building a string. Each writes exactly the text CsvNumber
// (Formats.h) gives for the same value, and answers the end of what it
// wrote. Each may write scratch bytes past that end, but none touches more
// than kCsvNumberRoom characters from `at`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace output {

inline constexpr size_t kCsvNumberRoom = 16;

// A stored integer over 10^decimals (decimals 0-3, |value| below 10^6):
// CsvNumber of the single-precision quotient, made from the integer alone
// ("1.78", ".001", "-2", "0").
char* WriteScaledNumber(char* at, int32_t value, int decimals);

// The same with the scale known where it is called: the divisions by a
// constant become multiplications, and the whole part below 1000 and the
// fraction are each one piece of a table.
template <int kDecimals>
char* WriteScaled(char* at, int32_t value);

// CsvNumber(value) of a single-precision value ("5.645039E-07", ".15",
// "1E+07", "NAN"). The values from 1E-11 up to 1E+07 in magnitude, Al's
// range and more, take an exact integer path: the value's seven significant
// digits, correctly rounded (a tie to even), from its mantissa times a power
// of five; the others go through CsvNumber.
char* WriteSingleNumber(char* at, float value);

namespace csv_detail {

// "00" to "99".
inline constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The decimal digits of 0 < n < 10^7, no leading zero.
inline char* WriteWhole(char* at, uint32_t n) {
  const int length = n >= 1000000 ? 7
                     : n >= 100000 ? 6
                     : n >= 10000  ? 5
                     : n >= 1000   ? 4
                     : n >= 100    ? 3
                     : n >= 10     ? 2
                                   : 1;
  char* end = at + length;
  char* p = end;
  while (n >= 100) {
    const uint32_t pair = n % 100;
    n /= 100;
    p -= 2;
    p[0] = kPairs[2 * pair];
    p[1] = kPairs[2 * pair + 1];
  }
  if (n >= 10) {
    p -= 2;
    p[0] = kPairs[2 * n];
    p[1] = kPairs[2 * n + 1];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  return end;
}

// A piece of a number's text: up to four characters, written as four.
struct Piece {
  char text[4];
  uint8_t length;
};

constexpr uint32_t Scale(int decimals) { return decimals == 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000; }

// The whole numbers 0-999 (0 as "0").
constexpr std::array<Piece, 1000> MakeWholes() {
  std::array<Piece, 1000> w{};
  for (uint32_t n = 0; n < 1000; ++n) {
    Piece& p = w[n];
    p.length = n >= 100 ? 3 : n >= 10 ? 2 : 1;
    for (uint32_t k = p.length, m = n; k > 0; --k, m /= 10) p.text[k - 1] = static_cast<char>('0' + m % 10);
  }
  return w;
}
inline constexpr std::array<Piece, 1000> kWholes = MakeWholes();

// The fractions f / 10^decimals: "" for 0, else the point and the digits
// without the zeros that end them (".5", ".05", ".125").
template <int kDecimals>
constexpr std::array<Piece, Scale(kDecimals)> MakeFractions() {
  std::array<Piece, Scale(kDecimals)> fractions{};
  for (uint32_t f = 1; f < Scale(kDecimals); ++f) {
    Piece& p = fractions[f];
    int digits = kDecimals;
    uint32_t m = f;
    while (m % 10 == 0) m /= 10, --digits;
    p.text[0] = '.';
    for (int k = digits; k > 0; --k, m /= 10) p.text[k] = static_cast<char>('0' + m % 10);
    p.length = static_cast<uint8_t>(digits + 1);
  }
  return fractions;
}
template <int kDecimals>
inline constexpr std::array<Piece, Scale(kDecimals)> kFractions = MakeFractions<kDecimals>();

inline char* Put(char* at, const Piece& p) {
  std::memcpy(at, p.text, 4);
  return at + p.length;
}

}  // namespace csv_detail

template <int kDecimals>
inline char* WriteScaled(char* at, int32_t value) {
  static_assert(kDecimals >= 0 && kDecimals <= 3);
  if (value == 0) {
    *at++ = '0';
    return at;
  }
  if (value < 0) *at++ = '-';
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  constexpr uint32_t kScale = csv_detail::Scale(kDecimals);
  const uint32_t whole = magnitude / kScale;
  if (whole >= 1000)
    at = csv_detail::WriteWhole(at, whole);
  else if (whole > 0)
    at = csv_detail::Put(at, csv_detail::kWholes[whole]);
  if constexpr (kDecimals > 0) at = csv_detail::Put(at, csv_detail::kFractions<kDecimals>[magnitude % kScale]);
  return at;
}

}  // namespace output
