// The block grammar the parsers of materials.txt and cores.txt share, and
// the helpers all the source parsers use. A block starts with its header
// line ("material ...", "shape ...", "core ...") and holds one field per
// line, "NAME value", up to the next header; field names are matched without
// regard to case.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/SourceText.h"

namespace tools {

// The largest value a stored 16-bit field holds.
inline constexpr int kMaxInt16 = 32767;

// ASCII letters in lower case, the form field names are compared in.
std::string Lower(std::string_view s);
// The text in double quotes, as messages show what was written.
std::string Quoted(std::string_view s);

// A text field: UTF-8 to code page 437, at most 255 bytes, not empty. False
// with the problem added to `errors` at the line and its key.
bool TextField(const SourceLine& line, std::string_view text, ErrorList& errors,
               std::string& out);

// One block: its header line and the field lines under it.
struct Block {
  SourceLine header;
  std::vector<SourceLine> fields;
};

// Groups the lines of a file into blocks under the given (lower-case) header
// keys; a line before the first header is refused as outside a `what` block.
std::vector<Block> SplitBlocks(std::string_view text, const std::set<std::string>& headers,
                               const char* what, ErrorList& errors);

// Remembers in `seen` which fields a block gave: true the first time a
// field comes, false with "given twice" after.
bool FirstTime(std::set<std::string>& seen, const SourceLine& line, ErrorList& errors);

}  // namespace tools
