// The material selection state: the material view list with its count, the
// vendor and type choices (shared with the core selection), the material
// token list, and the material shown by the detail screen and the graphs.
#pragma once

#include <array>
#include <string>

#include "catalogue/ViewList.h"

namespace catalogue {

// The mark that ends each 4-byte token of materialCodeList: the material is
// on a SELECT list (250) or on an EXCLUDE list (251).
inline constexpr char kSelectMark = '\xFA';
inline constexpr char kExcludeMark = '\xFB';

struct MaterialSelection {
  catalogue::ViewList materialView;  // positions 1..materialCount; never tagged
  int currentMaterial = 1;       // position used by detail and graphs
  int materialMenuPick = 1;           // last "Select by" entry

  std::array<bool, 20> vendorChosen{};  // vendor checklist marks (0-18 used)
  std::array<bool, 8> typeChosen{};     // type checklist marks (0-6 used)
  std::string vendorCodeSet;            // one byte per chosen vendor code
  std::string typeCodeSet;              // one byte per chosen type code
  std::string materialCodeList;         // 4-byte tokens: code + kSelectMark / kExcludeMark
  std::string materialListNames;        // names on the material list, comma-separated, for display
};

// Every one of `materialCount` materials selected again, in record order;
// all vendors chosen, no types chosen, no material list; the detail screen
// back at the first material.
void ResetMaterialSelection(MaterialSelection& m, int materialCount);

}  // namespace catalogue
