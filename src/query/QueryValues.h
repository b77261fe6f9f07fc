// The values the query's options take: texts, lists of names, numbers and
// ranges, checked as the screens' dialogues check them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Range.h"
#include "db/CodeTables.h"
#include "query/QueryPlan.h"

namespace query {

std::string Trim(std::string_view s);  // without leading and trailing blanks
bool SameIgnoringCase(std::string_view a, std::string_view b);
// The comma-separated items of `value`, each trimmed.
std::vector<std::string> SplitList(std::string_view value);
// A finite number, the whole text of `s`.
std::optional<float> Number(std::string_view s);

// "MIN:MAX" with either side (not both) left empty.
struct RangeSides {
  std::optional<float> min, max;
};

// The sides of a range for an editor whose values are drawn in `mask`.
std::optional<std::string> ParseRange(std::string_view option, std::string_view value, std::string_view mask,
                                      RangeSides& out);
// The range the editor would end with: what it showed, with the sides given
// replaced; refused like the editor refuses an inverted range.
std::optional<std::string> ApplySides(std::string_view option, std::string_view value, const RangeSides& sides,
                                      catalogue::Range& range);

// An argument (UTF-8) as the catalogue's text (code page 437); nothing when
// it is not UTF-8 or holds a character the code page does not have.
std::optional<std::string> CatalogueText(std::string_view utf8);

// The names of a checklist's table, comma-separated as the screens show
// them (any letter case): the chosen marks and the code set the checklist
// would give, one byte per chosen entry in ascending order.
template <size_t kMarks>
std::optional<std::string> ParseNames(std::string_view option, std::string_view value,
                                      std::span<const std::string> table, std::array<bool, kMarks>& marks,
                                      std::string& codeSet) {
  marks.fill(false);
  for (const std::string& name : SplitList(value)) {
    if (name.empty()) return Bad(option, value, "an empty name in the list");
    size_t k = 0;
    while (k < table.size() && !SameIgnoringCase(table[k], name)) ++k;
    if (k == table.size()) return Bad(option, value, "no such name: " + name);
    marks[k] = true;
  }
  codeSet.clear();
  for (size_t k = 0; k < table.size(); ++k)
    if (marks[k]) codeSet.push_back(static_cast<char>(k));
  return std::nullopt;
}

}  // namespace query
