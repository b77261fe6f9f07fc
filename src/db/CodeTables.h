// The code tables built into the program: form-factor names, material-type
// names, vendor names and each vendor's material names by type. Core and
// material records refer to them by code; a code outside a table names
// nothing (an empty name).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace db {

constexpr int kFormCount = 25;
constexpr int kTypeCount = 7;
constexpr int kVendorCount = 19;

struct CodeTables {
  std::array<std::string, kFormCount> formNames;
  std::array<std::string, kTypeCount> typeNames;
  std::array<std::string, kVendorCount> vendorNames;
  std::array<std::array<std::string, kTypeCount>, kVendorCount> vendorMaterialNames;

  // Guarded lookups: an empty string for a code outside the table.
  const std::string& FormName(int code) const;
  const std::string& TypeName(int code) const;
  const std::string& VendorName(int code) const;
  const std::string& MaterialNames(int vendor, int type) const;
  // Word nameIndex of the vendor's list for that type (NthWord rules).
  std::string MaterialName(int vendor, int type, int nameIndex) const;
};

// Fills the tables in the order start-up loads them: forms, types, then each
// vendor's name followed by its seven material-name lists.
void LoadCodeTables(CodeTables& tables);

// Word k (0-based) of a list of words separated by single blanks. Without a
// blank left in the list, the whole remaining list is the answer, so a list
// without a trailing blank yields its last word for any k past the end, and a
// list with one yields an empty word.
std::string NthWord(int k, std::string_view list);

// The word number of `name` in such a list, counted the way NthWord counts
// them; nullopt when no word equals it (or `name` is empty). Only whole words
// count, so "2" is not found in "52".
std::optional<int> WordNumber(std::string_view list, std::string_view name);
// The same with each character of the words passed through `fold` before
// it is compared with `name`: with an upper-casing fold and an upper-cased
// name, the words are matched without regard to case.
std::optional<int> WordNumber(std::string_view list, std::string_view name,
                              unsigned char (*fold)(unsigned char));

}  // namespace db
