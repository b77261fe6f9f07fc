// Display masks and the plain number-to-text form.
//
// All rounding works on decimal digit strings. A value is narrowed to float
// and printed to 7 significant digits ("d.dddddde+XX"); from then on it is
// seven digit characters and a decimal exponent, and rounding to a field's
// decimals means cutting that string and carrying a 1 leftwards when the first
// dropped digit is 5 or more. That is what makes 2.675 round to 2.68 and 0.125
// to 0.13, which binary rounding would not.
#include "text/FormatMask.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace text {

namespace {

// ---------------------------------------------------------------------------
// Decimal form of a single-precision value.

constexpr int kSignificantDigits = 7;

struct DecimalForm {
  bool negative = false;               // sign of a non-zero value
  bool zero = false;                   // the value is zero (either sign)
  char digits[kSignificantDigits]{};   // d1..d7; d1 is not '0' unless zero
  int exponent = 0;                    // value = d1.d2...d7 x 10^exponent
};

// Narrows to float and takes its 7-digit decimal form. Returns false for
// infinities and NaN; a double beyond the float range counts as infinite.
bool ToDecimal(double value, DecimalForm& out) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
  const float single = static_cast<float>(value);
  // to_chars with a precision writes what printf's "%.6e" writes (the
  // standard defines it so), correctly rounded, without printf's cost.
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, static_cast<double>(single),
                                               std::chars_format::scientific, kSignificantDigits - 1);
  *r.ptr = '\0';
  const char* p = buf;
  out.negative = (*p == '-');
  if (out.negative) ++p;
  out.digits[0] = p[0];
  for (int i = 1; i < kSignificantDigits; ++i) out.digits[i] = p[i + 1];  // skip the point
  out.exponent = std::atoi(p + kSignificantDigits + 2);                  // past "e"
  out.zero = (single == 0.0f);
  if (out.zero) {
    out.negative = false;
    out.exponent = 0;
  }
  return true;
}

// The first `keep` digits of the form, rounded half away from zero on the
// digit that follows them. The result is `keep` digits long, or one longer
// when the carry runs off the left end ("9996" kept to 3 gives "1000").
// With keep 0 the result is "1" when the first digit is 5 or more, else "".
std::string RoundDigits(const DecimalForm& d, int keep) {
  if (keep < 0) return std::string();
  std::string s;
  if (keep >= kSignificantDigits) {
    s.assign(d.digits, kSignificantDigits);
    s.append(static_cast<size_t>(keep - kSignificantDigits), '0');
    return s;
  }
  s.assign(d.digits, static_cast<size_t>(keep));
  if (d.digits[keep] < '5') return s;
  int i = keep - 1;
  while (i >= 0 && s[static_cast<size_t>(i)] == '9') s[static_cast<size_t>(i--)] = '0';
  if (i >= 0) {
    ++s[static_cast<size_t>(i)];
  } else {
    s.insert(s.begin(), '1');
  }
  return s;
}

// "1234567" -> "1,234,567".
std::string GroupThousands(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Two or more exponent digits with their sign: "E+04", "E-07".
void AppendExponent(std::string& out, int exponent) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += buf;
}

// ---------------------------------------------------------------------------
// Mask pieces.

enum class PieceKind { kLiteral, kNumber, kText };

struct Piece {
  PieceKind kind = PieceKind::kLiteral;
  std::string_view text;    // the mask characters of the piece
  bool plus = false;        // leading "+": the sign always prints
  bool commas = false;      // a "," before the point: group in threes
  bool point = false;       // the field holds a "."
  bool exponent = false;    // the field ends in "^^^^"
  int before = 0;           // "#" positions before the point
  int decimals = 0;         // "#" positions after the point
};

char At(std::string_view mask, size_t i) { return i < mask.size() ? mask[i] : '\0'; }

// Whether a numeric field starts at i. A "+", "." or "," starts one only when
// the field's digits follow at once, so "+" or "," in ordinary text stays text.
bool NumberStartsAt(std::string_view mask, size_t i) {
  const char c = At(mask, i), next = At(mask, i + 1);
  switch (c) {
    case '#': return true;
    case '.': return next == '#';
    case ',': return next == '#';
    case '+': return next == '#' || (next == '.' && At(mask, i + 2) == '#');
    default: return false;
  }
}

// The width of a text field starting at i ("\", blanks, "\"), or 0.
size_t TextFieldWidthAt(std::string_view mask, size_t i) {
  if (At(mask, i) != '\\') return 0;
  size_t j = i + 1;
  while (At(mask, j) == ' ') ++j;
  return At(mask, j) == '\\' ? j - i + 1 : 0;
}

Piece ReadNumberField(std::string_view mask, size_t start) {
  Piece f;
  f.kind = PieceKind::kNumber;
  size_t i = start;
  if (At(mask, i) == '+') {
    f.plus = true;
    ++i;
  }
  for (char c = At(mask, i); c == '#' || c == ','; c = At(mask, ++i)) {
    if (c == '#') ++f.before; else f.commas = true;
  }
  if (At(mask, i) == '.') {
    f.point = true;
    for (++i; At(mask, i) == '#'; ++i) ++f.decimals;
  }
  if (mask.substr(i, 4) == "^^^^") {
    f.exponent = true;
    i += 4;
  }
  f.text = mask.substr(start, i - start);
  return f;
}

// The piece of the mask that starts at pos (pos < mask.size()).
Piece ReadPiece(std::string_view mask, size_t pos) {
  if (NumberStartsAt(mask, pos)) return ReadNumberField(mask, pos);
  if (const size_t w = TextFieldWidthAt(mask, pos); w > 0) {
    Piece f;
    f.kind = PieceKind::kText;
    f.text = mask.substr(pos, w);
    return f;
  }
  size_t end = pos + 1;
  while (end < mask.size() && !NumberStartsAt(mask, end) && TextFieldWidthAt(mask, end) == 0) ++end;
  Piece lit;
  lit.text = mask.substr(pos, end - pos);
  return lit;
}

// ---------------------------------------------------------------------------
// Field formatting.

// Right-aligns a formatted number in the field, or marks it as too wide.
void AppendFitted(std::string& out, const std::string& body, size_t width) {
  if (body.size() > width) {
    out.push_back('%');
  } else {
    out.append(width - body.size(), ' ');
  }
  out += body;
}

// Cuts or pads a text on the right to the width.
void AppendCutOrPadded(std::string& out, std::string_view text, size_t width) {
  const std::string_view shown = text.substr(0, width);
  out += shown;
  out.append(width - shown.size(), ' ');
}

std::string FixedBody(const Piece& f, const DecimalForm& d) {
  const int k = f.decimals;
  std::string scaled = RoundDigits(d, d.exponent + k + 1);  // |value| x 10^k, rounded
  const size_t firstNonZero = scaled.find_first_not_of('0');
  scaled.erase(0, firstNonZero == std::string::npos ? scaled.size() : firstNonZero);
  const bool negative = d.negative && !scaled.empty();

  const size_t uk = static_cast<size_t>(k);
  std::string whole = scaled.size() > uk ? scaled.substr(0, scaled.size() - uk) : std::string();
  std::string fraction = scaled.size() > uk ? scaled.substr(scaled.size() - uk) : scaled;
  fraction.insert(0, uk - fraction.size(), '0');
  if (f.commas) whole = GroupThousands(whole);
  const bool leadingZero = whole.empty() && f.before > 0;
  if (leadingZero) whole = "0";

  std::string body = negative ? "-" : (f.plus ? "+" : "");
  const size_t wholeAt = body.size();
  body += whole;
  if (f.point) {
    body.push_back('.');
    body += fraction;
  }
  // The zero before the point is the first thing to give way to the sign.
  if (leadingZero && body.size() > f.text.size()) body.erase(wholeAt, 1);
  return body;
}

std::string ExponentBody(const Piece& f, const DecimalForm& d) {
  // Without a "+", a negative number gives the first position to its sign.
  int lead = f.before - (d.negative && !f.plus ? 1 : 0);
  if (lead < 0) lead = 0;
  if (lead + f.decimals == 0) lead = 1;  // no digit left: show one and overflow

  std::string mantissa;
  int exponent = 0;
  if (d.zero) {
    mantissa.assign(lead > 0 ? 1 : 0, '0');
    mantissa.append(static_cast<size_t>(f.decimals), '0');
  } else {
    const int n = lead + f.decimals;
    mantissa = RoundDigits(d, n);
    int e = d.exponent;
    if (static_cast<int>(mantissa.size()) > n) {  // 9.9996 -> 10.00: one more power of ten
      mantissa.resize(static_cast<size_t>(n));
      ++e;
    }
    exponent = e - (lead - 1);
  }

  std::string body = d.negative ? "-" : (f.plus ? "+" : "");
  const size_t wholeDigits = mantissa.size() - static_cast<size_t>(f.decimals);
  body.append(mantissa, 0, wholeDigits);
  if (f.point) {
    body.push_back('.');
    body.append(mantissa, wholeDigits, std::string::npos);
  }
  AppendExponent(body, exponent);
  return body;
}

void AppendNumberField(std::string& out, const Piece& f, double value) {
  DecimalForm d;
  if (!ToDecimal(value, d)) {
    const char* mark = std::isnan(value) ? "%NAN" : (value < 0 ? "%-INF" : "%INF");
    const std::string body(mark);
    out.append(body.size() < f.text.size() ? f.text.size() - body.size() : 0, ' ');
    out += body;
    return;
  }
  AppendFitted(out, f.exponent ? ExponentBody(f, d) : FixedBody(f, d), f.text.size());
}

void AppendField(std::string& out, const Piece& f, const MaskValue& v) {
  const double* number = std::get_if<double>(&v.value);
  if (f.kind == PieceKind::kNumber) {
    if (number) {
      AppendNumberField(out, f, *number);
    } else {
      AppendCutOrPadded(out, std::get<std::string>(v.value), f.text.size());
    }
  } else {
    if (number) {
      AppendCutOrPadded(out, NumberText(*number), f.text.size());
    } else {
      AppendCutOrPadded(out, std::get<std::string>(v.value), f.text.size());
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Public interface.

std::string FormatMask(std::string_view mask, double value) {
  const MaskValue values[] = {value};
  return FormatMask(mask, std::span<const MaskValue>(values));
}

std::string FormatMask(std::string_view mask, double first, double second) {
  const MaskValue values[] = {first, second};
  return FormatMask(mask, std::span<const MaskValue>(values));
}

std::string FormatMask(std::string_view mask, std::initializer_list<MaskValue> values) {
  return FormatMask(mask, std::span<const MaskValue>(values.begin(), values.size()));
}

std::string FormatMask(std::string_view mask, std::span<const MaskValue> values) {
  std::string out;
  out.reserve(mask.size() + 8);
  size_t next = 0;        // the next value to place
  bool anyField = false;  // the mask has at least one field
  size_t pos = 0;
  for (;;) {
    if (pos >= mask.size()) {
      // Values left over start the mask again; each pass places at least one.
      if (!anyField || next >= values.size()) break;
      pos = 0;
    }
    const Piece piece = ReadPiece(mask, pos);
    pos += piece.text.size();
    if (piece.kind == PieceKind::kLiteral) {
      out += piece.text;
      continue;
    }
    anyField = true;
    if (next >= values.size()) break;
    AppendField(out, piece, values[next++]);
  }
  return out;
}

bool FitsMask(std::string_view mask, double value) {
  for (size_t pos = 0; pos < mask.size();) {
    const Piece piece = ReadPiece(mask, pos);
    pos += piece.text.size();
    if (piece.kind == PieceKind::kLiteral) continue;
    if (piece.kind == PieceKind::kText) return true;
    DecimalForm d;
    if (!ToDecimal(value, d)) return false;
    const std::string body = piece.exponent ? ExponentBody(piece, d) : FixedBody(piece, d);
    return body.size() <= piece.text.size();
  }
  return true;
}

float LargestThatFits(std::string_view mask) {
  // The non-negative floats are ordered as their bit patterns, and a larger
  // number never takes fewer positions: a binary search on the patterns
  // finds the last that fits. 0 fits every field.
  const auto fits = [&](uint32_t bits) { return FitsMask(mask, std::bit_cast<float>(bits)); };
  uint32_t low = 0, high = std::bit_cast<uint32_t>(std::numeric_limits<float>::max());
  if (fits(high)) return std::numeric_limits<float>::max();
  while (high - low > 1) {  // low fits, high does not
    const uint32_t mid = low + (high - low) / 2;
    (fits(mid) ? low : high) = mid;
  }
  return std::bit_cast<float>(low);
}

std::string NumberText(double value) {
  DecimalForm d;
  if (!ToDecimal(value, d)) return std::isnan(value) ? " NAN" : (value < 0 ? "-INF" : " INF");
  std::string out(d.negative ? "-" : " ");
  if (d.zero) return out + "0";

  int significant = kSignificantDigits;
  while (significant > 1 && d.digits[significant - 1] == '0') --significant;
  const std::string_view digits(d.digits, static_cast<size_t>(significant));
  const int e = d.exponent;
  const int zerosAfterPoint = e < 0 ? -e - 1 : 0;

  if (e >= kSignificantDigits || significant + zerosAfterPoint > 8) {
    out += digits[0];
    if (significant > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    AppendExponent(out, e);
  } else if (e >= 0) {
    const size_t whole = static_cast<size_t>(e) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out.push_back('.');
      out += digits.substr(whole);
    }
  } else {
    out.push_back('.');
    out.append(static_cast<size_t>(zerosAfterPoint), '0');
    out += digits;
  }
  return out;
}

}  // namespace text
