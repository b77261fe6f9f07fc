// The number texts of the comma-delimited lines.
#include "output/CsvNumbers.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "output/Formats.h"

namespace output {

char* WriteScaledNumber(char* at, int32_t value, int decimals) {
  switch (decimals) {
    case 0: return WriteScaled<0>(at, value);
    case 1: return WriteScaled<1>(at, value);
    case 2: return WriteScaled<2>(at, value);
    default: return WriteScaled<3>(at, value);
  }
}

namespace {

constexpr int kDigits = 7;  // significant digits of the general number text
constexpr uint64_t kLow = 1'000'000, kHigh = 10'000'000;
// 5^s up to the largest power whose product with a 24-bit mantissa fits in
// 64 bits.
constexpr int kMaxPower = 17;
constexpr std::array<uint64_t, kMaxPower + 1> kPowersOfFive = [] {
  std::array<uint64_t, kMaxPower + 1> p{};
  p[0] = 1;
  for (size_t s = 1; s < p.size(); ++s) p[s] = p[s - 1] * 5;
  return p;
}();

// The seven significant digits of |value| = mantissa x 2^(binary - 23) as
// the integer digits (10^6 to 10^7 - 1) and the decimal exponent of the
// first: value ~ digits x 10^(exponent - 6). False outside the integer
// path's reach.
bool SevenDigits(uint64_t mantissa, int binary, uint64_t& digits, int& exponent) {
  // floor(binary x log10(2)), or one below: the loop settles it.
  int e = (binary * 1233) >> 12;
  for (int tries = 0; tries < 3; ++tries) {
    const int s = kDigits - 1 - e;  // |value| x 10^s has seven whole digits
    if (s < 0 || s > kMaxPower) return false;
    const uint64_t x = mantissa * kPowersOfFive[static_cast<size_t>(s)];  // |value| x 10^s x 2^shift
    const int shift = 23 - binary - s;
    uint64_t whole = 0, rest = 0, half = 0;
    if (shift <= 0) {
      if (shift < -8) return false;
      whole = x << -shift;
    } else if (shift < 64) {
      whole = x >> shift;
      rest = x & ((uint64_t{1} << shift) - 1);
      half = uint64_t{1} << (shift - 1);
    }
    if (whole >= kHigh) {
      ++e;
      continue;
    }
    if (whole < kLow) {
      --e;
      continue;
    }
    // Correctly rounded, a tie to the even digit (as to_chars rounds).
    if (rest > half || (rest == half && half != 0 && (whole & 1) != 0)) ++whole;
    if (whole == kHigh) {
      whole = kLow;
      ++e;
    }
    digits = whole;
    exponent = e;
    return true;
  }
  return false;
}

// The general number text of the digits, as text::NumberText lays them out.
char* LayOut(char* at, bool negative, uint32_t digits, int e) {
  char d[8];
  csv_detail::WriteWhole(d, digits);  // seven digits: 10^6 <= digits < 10^7
  int significant = kDigits;
  while (significant > 1 && d[significant - 1] == '0') --significant;
  const int zerosAfterPoint = e < 0 ? -e - 1 : 0;
  if (negative) *at++ = '-';
  if (e >= kDigits || significant + zerosAfterPoint > 8) {
    *at++ = d[0];
    if (significant > 1) {
      *at++ = '.';
      std::memcpy(at, d + 1, static_cast<size_t>(significant - 1));
      at += significant - 1;
    }
    const int magnitude = e < 0 ? -e : e;
    *at++ = 'E';
    *at++ = e < 0 ? '-' : '+';
    if (magnitude >= 100) *at++ = static_cast<char>('0' + magnitude / 100);
    *at++ = static_cast<char>('0' + magnitude / 10 % 10);
    *at++ = static_cast<char>('0' + magnitude % 10);
  } else if (e >= 0) {
    const int whole = e + 1;
    if (significant <= whole) {
      std::memcpy(at, d, static_cast<size_t>(significant));
      at += significant;
      std::memset(at, '0', static_cast<size_t>(whole - significant));
      at += whole - significant;
    } else {
      std::memcpy(at, d, static_cast<size_t>(whole));
      at += whole;
      *at++ = '.';
      std::memcpy(at, d + whole, static_cast<size_t>(significant - whole));
      at += significant - whole;
    }
  } else {
    *at++ = '.';
    std::memset(at, '0', static_cast<size_t>(zerosAfterPoint));
    at += zerosAfterPoint;
    std::memcpy(at, d, static_cast<size_t>(significant));
    at += significant;
  }
  return at;
}

}  // namespace

char* WriteSingleNumber(char* at, float value) {
  if (value == 0.0f) {
    *at++ = '0';
    return at;
  }
  const float magnitude = std::fabs(value);
  if (magnitude >= 1e-11f && magnitude < 1e7f) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const int binary = static_cast<int>((bits >> 23) & 0xFFu) - 127;
    uint64_t digits = 0;
    int exponent = 0;
    if (SevenDigits(mantissa, binary, digits, exponent))
      return LayOut(at, value < 0, static_cast<uint32_t>(digits), exponent);
  }
  const std::string text = CsvNumber(static_cast<double>(value));
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace output
