// The material selection state: the material view list, its counters, the
// vendor and type choices (shared with the core selection) and the material
// token list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace materials {

struct MaterialSelection {
  std::vector<int16_t> materialView;  // [p] for position p (1..materialCount); [0] unused; 0 = dropped
  int materialsSelected = 0;          // non-zero entries of materialView
  int currentMaterial = 1;            // position used by detail and graphs
  int materialMenuPick = 1;           // last "Select by" entry

  std::array<bool, 20> vendorChosen{};  // vendor checklist marks (0-18 used)
  std::array<bool, 8> typeChosen{};     // type checklist marks (0-6 used)
  std::string vendorCodeSet;            // one byte per chosen vendor code
  std::string typeCodeSet;              // one byte per chosen type code
  std::string materialCodeList;         // 4-byte tokens: code + 250 (select) / 251 (exclude)
  std::string materialListNames;        // names on the material list, comma-separated, for display

  // Material browse settings the reset restores.
  int browseLayout = 1;
  bool browseCursorMode = false;
  int browseBarRow = 4;
};

}  // namespace materials

namespace shell { struct App; }

namespace materials {

// Every material selected again, in record order; all vendors chosen, no
// types chosen, no material list; the browse back to layout 1, page mode.
void ResetMaterialSelection(shell::App& app);

}  // namespace materials
