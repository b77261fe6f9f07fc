// The checks of the code tables a database carries in codes.db: what the
// program relies on without testing. Each problem is one line starting
// "codes.db: ".
//   - A material-name list is names separated by single blanks (a trailing
//     blank allowed): no empty name, no control character in a name.
//   - A name is unique within its vendor, across the seven lists, without
//     regard to case: a typed name finds only the first one.
//   - A name fits the list editor's entry (35 characters), and a list holds
//     at most 250 names, since the editor's tokens keep the name number in
//     a byte beside the marks 250 and 251.
//   - Form, type and vendor names hold no control character, and none that
//     a record uses is empty.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "db/CodeTables.h"

namespace tools {

// Which records use a code: how many, and the first of them
// ("core.db1: record 12").
struct CodeUse {
  int count = 0;
  std::string first;
};

struct CodeUses {
  std::array<CodeUse, db::kFormCount> forms;
  std::array<CodeUse, db::kTypeCount> types;
  std::array<CodeUse, db::kVendorCount> vendors;
};

// The longest name the list editor's entry takes.
inline constexpr size_t kMaxTypedName = 35;
// The most names a list may hold.
inline constexpr int kMaxListNames = 250;

std::vector<std::string> CheckCodeTables(const db::CodeTables& tables, const CodeUses& uses);

}  // namespace tools
