// The block grammar of the source files and the helpers the parsers share.
#include "tools/SourceBlocks.h"

namespace tools {

// Only A-Z change, whatever the locale; the bytes of UTF-8 characters beyond ASCII pass through
// untouched.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool TextField(const SourceLine& line, std::string_view text, ErrorList& errors,
               std::string& out) {
  if (text.empty()) {
    errors.Add(line.number, line.key, "text missing");
    return false;
  }
  // Converted before the length check because the limit counts stored bytes: a "±" takes two bytes
  // in UTF-8 but one in code page 437.
  const std::string problem = TextToCp437(text, out);
  if (!problem.empty()) {
    errors.Add(line.number, line.key, problem);
    return false;
  }
  if (out.size() > 255) {
    errors.Add(line.number, line.key,
               "text is " + std::to_string(out.size()) + " characters long; at most 255 fit");
    return false;
  }
  return true;
}

std::vector<Block> SplitBlocks(std::string_view text, const std::set<std::string>& headers,
                               const char* what, ErrorList& errors) {
  std::vector<Block> blocks;
  for (const SourceLine& line : SplitSourceLines(text)) {
    // Only the line's key is lowered here, so a header given in `headers` with a capital would
    // never match.
    if (headers.count(Lower(line.key))) {
      blocks.push_back({line, {}});
    } else if (blocks.empty()) {
      errors.Add(line.number, line.key, std::string("outside a ") + what + " block");
    } else {
      // Fields keep their file order, and repeats are kept too; refusing those is left to
      // FirstTime.
      blocks.back().fields.push_back(line);
    }
  }
  return blocks;
}

bool FirstTime(std::set<std::string>& seen, const SourceLine& line, ErrorList& errors) {
  // The set holds lower-case keys, so "Lm" after "lm" counts as a repeat.
  if (seen.insert(Lower(line.key)).second) return true;
  errors.Add(line.number, line.key, "given twice");
  return false;
}

}  // namespace tools
