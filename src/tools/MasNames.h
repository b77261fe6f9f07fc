// The code tables of a MAS import, made from its materials: each maker a
// vendor, each MAS kind of material a type, each material a one-word name
// in its vendor's list for its type (the rules in data/README.md).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/CodeTables.h"

namespace tools::mas {

// What the tables are made from: a material as core_materials.ndjson names
// and describes it.
struct MaterialId {
  std::string maker;        // manufacturerInfo.name
  std::string name;         // the full MAS name, "Kool Mµ 60"
  std::string kind;         // "material": ferrite, powder, amorphous, ...
  std::string composition;  // "materialComposition", may be empty
};

// The three codes of a material.
struct MaterialCode {
  uint8_t vendor = 0, type = 0, nameIndex = 0;
};

// The type slot of a MAS kind and composition, or none for a kind the
// tables have no slot for.
std::optional<int> TypeSlot(const std::string& kind, const std::string& composition);

// A maker's name as the vendor table shows it: the MAS name, its leading
// words dropped while it is wider than the screens' 11 columns.
std::string VendorName(const std::string& maker);

// The one-word name of each material of a family, in the order given (the
// grades of "Kool Mµ 26", "Kool Mµ 125", ...), before they are made unique:
// `names` are full MAS names of one maker.
std::string ShortName(const std::string& maker, const std::string& name,
                      const std::vector<std::string>& makerNames);

struct MasCodeTables {
  db::CodeTables tables;
  // The codes of each material, by maker and full name (a name a maker
  // gives twice: the first).
  std::map<std::pair<std::string, std::string>, MaterialCode> codes;
  // The codes in the order of `materials`; none for a material no slot or
  // list can take, with the reason in `refused`.
  std::vector<std::optional<MaterialCode>> byIndex;
  std::vector<std::string> refused;  // "MAKER NAME: why"
};

// The tables: the makers in the vendor slots in alphabetical order of their
// shown names, the forms of the built-in tables, the seven type slots named
// for the MAS kinds, and each material's name in its vendor's list.
MasCodeTables MakeCodeTables(const std::vector<MaterialId>& materials);

}  // namespace tools::mas
