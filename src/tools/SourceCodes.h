// codes.txt: the source of codes.db, the code tables a database carries in
// place of the built-in ones (data/README.md describes the format).
//
//   form   CODE "NAME"              25 lines, codes 0-24
//   type   CODE "NAME"              7 lines, codes 0-6
//   vendor CODE "NAME"              19 lines, codes 0-18
//   names  VENDOR TYPE "N1 N2 N3 "  one line per list that is not empty
//
// The text runs from the first double quote of the line to the last, which
// must end the line, so a name may hold a quote and a list keeps its
// trailing blank visibly. Texts are UTF-8, stored in code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/CodeTables.h"

namespace tools {

inline constexpr const char* kCodeSource = "codes.txt";

// Reads codes.txt into `out`; every problem as "file:line: field KEY: what
// is wrong", false when there was any.
bool ParseCodeSource(std::string_view text, const std::string& file, db::CodeTables& out,
                     std::vector<std::string>& errors);

// The source of `tables`, which ParseCodeSource reads back into the same
// tables.
std::string DumpCodeSource(const db::CodeTables& tables);

}  // namespace tools
