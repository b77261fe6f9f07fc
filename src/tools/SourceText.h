// The pieces every database source file shares: the file read whole, lines
// with their numbers, the "file:line: field NAME: ..." error form, strict
// number parsing with decimal rounding to a stored unit, and UTF-8 text
// turned into the code page 437 bytes the database stores.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// The bytes of a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// One meaningful line of a source file: blanks around it trimmed, the
// first word split off as the key. Blank lines and lines whose first
// non-blank character is '#' are not lines in this sense.
struct SourceLine {
  int number = 0;          // 1-based line number in the file
  std::string_view key;    // the first word
  std::string_view value;  // the rest, trimmed; may be empty
};

std::vector<SourceLine> SplitSourceLines(std::string_view text);

// The words of a value, split at runs of blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view value);

std::string_view Trim(std::string_view s);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Collects the problems of one source file in the one format the tool
// prints: "file:line: field NAME: what is wrong".
class ErrorList {
 public:
  explicit ErrorList(std::vector<std::string>& sink, std::string file)
      : sink_(sink), file_(std::move(file)) {}
  void Add(int line, std::string_view field, const std::string& message);
  const std::string& file() const { return file_; }
  size_t count() const { return added_; }

 private:
  std::vector<std::string>& sink_;
  std::string file_;
  size_t added_ = 0;
};

// A decimal number exactly as written: value = digits x 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; "0" for zero
  int exponent = 0;

  // The value times 10^decimals, rounded half away from zero; nullopt when
  // it does not fit in 18 digits.
  std::optional<int64_t> Scaled(int decimals) const;
  bool IsZero() const { return digits == "0"; }
};

// [+-]digits[.digits][e[+-]digits], or with the digits only after the point.
std::optional<Decimal> ParseDecimal(std::string_view text);
// A finite number that a 4-byte single can hold.
std::optional<float> ParseSingle(std::string_view text);
// A whole number without sign or point, within [min, max].
std::optional<long> ParseWhole(std::string_view text, long min, long max);

// UTF-8 source text to code page 437. Returns an error message, or "" with
// the bytes in `out`; refuses control characters and characters the code
// page lacks.
std::string TextToCp437(std::string_view utf8, std::string& out);

// A control character as the database and its sources refuse it: below
// 0x20, or 0x7F.
constexpr bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Text safe to print on a terminal: every control byte, and the two bytes
// of a control character 0x80-0x9F written in UTF-8, as \xHH (upper-case
// hex); every other byte as it is.
std::string ShownText(std::string_view text);

// Shortest text that reads back as the same single.
std::string SingleText(float v);
// A stored integer in units of 10^-decimals as a decimal text ("-32.77").
std::string ScaledText(long long stored, int decimals);

}  // namespace tools
