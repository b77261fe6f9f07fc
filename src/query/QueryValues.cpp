// The option values: numbers, lists and ranges.
#include "query/QueryValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "output/Formats.h"
#include "pc/Cp437.h"
#include "text/FormatMask.h"
#include "text/Text.h"

namespace query {

namespace {

// The largest value `mask` shows, written as the options take numbers.
std::string LargestShown(std::string_view mask) {
  // Padding spaces and grouping commas go, so that Number can read the text back: strtof would
  // stop at a comma. A mask showing " 9,999." gives "9999".
  std::string shown;
  for (char c : text::FormatMask(mask, text::LargestThatFits(mask)))
    if (c != ' ' && c != ',') shown.push_back(c);
  if (!shown.empty() && shown.back() == '.') shown.pop_back();
  return shown;
}

}  // namespace

std::string Bad(std::string_view option, std::string_view value, std::string_view what) {
  return std::string(option) + " '" + std::string(value) + "': " + std::string(what);
}

// Strips spaces only, so a tab at either end stays; a text of nothing but spaces comes back empty.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Bytes above 127 are negative where char is signed, hence the cast before the upper-case
  // lookup.
  for (size_t i = 0; i < a.size(); ++i)
    if (text::UpperCaseChar(static_cast<unsigned char>(a[i])) != text::UpperCaseChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Empty items are kept: "a,,b" gives three items and an empty value gives one empty item, so the
// caller has to refuse them.
std::vector<std::string> SplitList(std::string_view value) {
  std::vector<std::string> items;
  for (;;) {
    const size_t comma = value.find(',');
    items.push_back(Trim(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return items;
}

std::optional<float> Number(std::string_view s) {
  const std::string text = Trim(s);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  // The whole text must be used up, which refuses "12mm"; "inf", "nan", "1e50" and values too
  // small for a float are refused as well.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || errno == ERANGE) return std::nullopt;
  return v;
}

// A blank side leaves its member of `out` untouched, so `out` must come in empty: "5:" sets only
// the minimum, ":5" only the maximum. The order of the two is not checked here, since a blank side
// gets its value only in ApplySides.
std::optional<std::string> ParseRange(std::string_view option, std::string_view value, std::string_view mask,
                                      RangeSides& out) {
  const size_t colon = value.find(':');
  if (colon == std::string_view::npos || value.find(':', colon + 1) != std::string_view::npos)
    return Bad(option, value, "not a range MIN:MAX");
  const std::string_view lo = value.substr(0, colon), hi = value.substr(colon + 1);
  if (!Trim(lo).empty()) {
    out.min = Number(lo);
    if (!out.min) return Bad(option, value, "the minimum is not a number");
  }
  if (!Trim(hi).empty()) {
    out.max = Number(hi);
    if (!out.max) return Bad(option, value, "the maximum is not a number");
  }
  if (!out.min && !out.max) return Bad(option, value, "give MIN, MAX or both");
  // The range editor takes no value below 0, nor one its mask cannot show.
  if ((out.min && *out.min < 0) || (out.max && *out.max < 0))
    return Bad(option, value, "a bound below 0");
  for (const auto& [side, name, text] : {std::tuple{out.min, "minimum", lo}, std::tuple{out.max, "maximum", hi}})
    if (side && !text::FitsMask(mask, *side))
      return Bad(option, value,
                 std::string("the ") + name + " " + Trim(text) + " does not fit the range editor's mask \"" +
                     std::string(mask) + "\"; the largest value the screens take shows as " + LargestShown(mask));
  return std::nullopt;
}

std::optional<std::string> ApplySides(std::string_view option, std::string_view value, const RangeSides& sides,
                                      catalogue::Range& range) {
  // Works on a copy, so a refusal leaves `range` as it was. With 0 to 999.99 kept, "5:" gives 5 to
  // 999.99, while "1200:" is refused; equal bounds pass.
  catalogue::Range r = range;
  if (sides.min) r.min = *sides.min;
  if (sides.max) r.max = *sides.max;
  if (r.min > r.max)
    return Bad(option, value,
               "the minimum " + output::CsvNumber(r.min) + " is above the maximum " + output::CsvNumber(r.max));
  range = r;
  return std::nullopt;
}

std::optional<std::string> CatalogueText(std::string_view utf8) {
  // No argument holds a NUL, so it marks what could not be converted.
  std::string text = pc::cp437::FromUtf8(utf8, '\0');
  if (text.find('\0') != std::string::npos) return std::nullopt;
  return text;
}

}  // namespace query
