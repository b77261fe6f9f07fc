// The core selection state: the core view list every core screen works
// through, its counters, the remembered ranges and the form choices.
//
// coreView[p] for p = 1..coreCount: +r names core record r, -r names record r
// and marks it tagged, 0 marks a dropped position. Readers take the record
// the entry names, never record p.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cores {

struct Range {
  float min = 0;
  float max = 0;
};

struct CoreSelection {
  std::vector<int16_t> coreView;  // [0] unused
  int coresSelected = 0;          // non-zero entries ("Match:")
  int coresTagged = 0;            // negative entries ("Tag:")
  int coreMenuPick = 1;           // last "Select by" entry
  int dimensionPick = 1;          // last dimension letter, 1-8 for A-H
  int miscPick = 1;               // last "Miscellaneous" / "Tagged Cores" entry

  std::array<bool, 26> formChosen{};  // form checklist marks (0-24 used)
  std::string formCodeSet;            // one byte per chosen form code

  Range lmRange{0, 999};
  Range aeRange{0, 50};
  Range veRange{0, 999};
  Range alRange{0, 1};
  Range weightRange{0, 999};
  Range dimensionRange{0, 0};  // not touched by a reset
};

}  // namespace cores

namespace shell { struct App; }

namespace cores {

// Every core selected again at the position of its record number, tags kept;
// every vendor, type and form chosen; the kept ranges back to their defaults.
// coresTagged is left as it is.
void ResetCoreSelection(shell::App& app);

}  // namespace cores
