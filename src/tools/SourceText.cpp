// Line splitting, number parsing and text conversion for the source files.
//
// Numbers that end up as scaled integers (0.001 mm, 0.01 g, 0.1 %) are
// rounded from the decimal text as written, not from its binary double, so
// "1.0005" mm is 1001 thousandths just as a reader of the source expects.
#include "tools/SourceText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "pc/Cp437.h"

namespace tools {

// ---------------------------------------------------------------- files

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

// ---------------------------------------------------------------- lines

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<SourceLine> SplitSourceLines(std::string_view text) {
  std::vector<SourceLine> lines;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A UTF-8 byte-order mark on the first line is an editor's habit, not text.
    if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    size_t split = 0;
    while (split < line.size() && !IsBlank(line[split])) ++split;
    lines.push_back({number, line.substr(0, split), Trim(line.substr(split))});
  }
  return lines;
}

std::vector<std::string_view> SplitWords(std::string_view value) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && IsBlank(value[i])) ++i;
    const size_t start = i;
    while (i < value.size() && !IsBlank(value[i])) ++i;
    if (i > start) words.push_back(value.substr(start, i - start));
  }
  return words;
}

void ErrorList::Add(int line, std::string_view field, const std::string& message) {
  sink_.push_back(file_ + ":" + std::to_string(line) + ": field " + std::string(field) + ": " +
                  message);
  ++added_;
}

// ---------------------------------------------------------------- numbers

std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal d;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  std::string digits;
  int exponent = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    digits.push_back(text[i++]);
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      digits.push_back(text[i++]);
      --exponent;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int e = 0;
    bool anyExp = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (e < 10000) e = e * 10 + (text[i] - '0');
      ++i;
      anyExp = true;
    }
    if (!anyExp) return std::nullopt;
    exponent += negative ? -e : e;
  }
  if (i != text.size()) return std::nullopt;
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits = "0";
    d.exponent = 0;
    d.negative = false;
  } else {
    d.digits = digits.substr(first);
    d.exponent = exponent;
  }
  return d;
}

std::optional<int64_t> Decimal::Scaled(int decimals) const {
  if (IsZero()) return 0;
  const long long shift = static_cast<long long>(exponent) + decimals;
  std::string whole;  // the integer digits of the scaled value
  bool roundUp = false;
  if (shift >= 0) {
    if (digits.size() + static_cast<size_t>(shift) > 18) return std::nullopt;
    whole = digits + std::string(static_cast<size_t>(shift), '0');
  } else {
    const long long keep = static_cast<long long>(digits.size()) + shift;
    if (keep > 18) return std::nullopt;
    if (keep < 0) return 0;  // far below the unit: rounds to zero
    whole = digits.substr(0, static_cast<size_t>(keep));
    roundUp = digits[static_cast<size_t>(keep)] >= '5';
  }
  int64_t v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  if (roundUp) ++v;
  return negative ? -v : v;
}

std::optional<float> ParseSingle(std::string_view text) {
  if (!ParseDecimal(text)) return std::nullopt;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const float f = static_cast<float>(v);
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

std::optional<long> ParseWhole(std::string_view text, long min, long max) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > max) return std::nullopt;
  return v;
}

std::string SingleText(float v) {
  // Whole numbers as plain digits (300000, not 3e+05); others in the
  // shortest form that reads back the same, with an engineer's exponent
  // ("4.8E-6").
  if (v == std::trunc(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long>(v));
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string exponent = text.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
  return text.substr(0, e) + "E" + sign + exponent;
}

std::string ScaledText(long long stored, int decimals) {
  const bool negative = stored < 0;
  std::string digits = std::to_string(negative ? -stored : stored);
  if (decimals > 0) {
    if (digits.size() <= static_cast<size_t>(decimals))
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return negative ? "-" + digits : digits;
}

// ---------------------------------------------------------------- text

std::string TextToCp437(std::string_view s, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b >> 5) == 6) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b >> 4) == 14) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b >> 3) == 30) {
      cp = b & 0x07;
      len = 4;
    } else {
      return "the text is not valid UTF-8";
    }
    if (i + len > s.size()) return "the text is not valid UTF-8";
    for (size_t k = 1; k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) return "the text is not valid UTF-8";
      cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    if (cp < 0x20 || cp == 0x7F) return "the text holds a control character";
    const auto byte = pc::cp437::FromUnicode(cp);
    if (!byte) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      return std::string("character ") + code + " has no code page 437 form";
    }
    out.push_back(static_cast<char>(*byte));
  }
  return {};
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1) {
      escape(c);
      escape(static_cast<unsigned char>(text[++i]));
    } else if (IsControlByte(c)) {
      escape(c);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace tools
