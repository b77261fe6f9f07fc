// The core selection state: the core view list every core screen works
// through (with its counts, "Match:" and "Tag:"), the remembered ranges and
// the form choices.
//
// coreView has positions 1..coreCount: +r names core record r, -r names
// record r and marks it tagged, 0 marks a dropped position. Readers take the
// record the entry names, never record p (see catalogue/ViewList.h).
#pragma once

#include <array>
#include <string>

#include "catalogue/MaterialSelection.h"
#include "catalogue/Range.h"
#include "catalogue/ViewList.h"

namespace catalogue {



struct CoreSelection {
  catalogue::ViewList coreView;       // Selected() is "Match:", Tagged() is "Tag:"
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

// Every one of `coreCount` cores selected again at the position of its
// record number; every vendor, type and form chosen (the vendor and type
// choices are the material selection's); no material list; the kept ranges
// back to their defaults. A tagged record stays tagged.
void ResetCoreSelection(CoreSelection& c, MaterialSelection& m, int coreCount);

}  // namespace catalogue
