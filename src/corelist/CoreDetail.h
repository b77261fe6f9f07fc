// The core detail screen: every stored property of the core at
// detailPosition on one screen, with stepping through the selection.
//
// Screen map (row: what; labels in the text colours, values in the value
// colours):
//   1      record number, "*Tagged*", the core count and the selected count
//   2      part number
//   3      vendor, material type and name, form
//   4-5    notes, with "; Bobbin n" when the core has a bobbin
//   6-11   Lm, Ae, minimum area, Ve, weight, Al with its tolerance, window
//          area; dimensions A-D and E-H with their tolerances
//   18     the figure number ("Ref Figure: ####" or "No figure")
//   25     key legend
//
// A full redisplay clears the screen and prints the labels, then the values;
// the stepping keys repaint only the values, so the labels stay put. In the
// text layout labels are fgColor and values hlColor, both on black.
#pragma once

namespace state { struct App; }

namespace corelist {

// The record the detail screen shows for detailPosition: the record its
// entry names, or the position itself when the entry is 0 (a core looked up
// from outside the selection).
int DetailRecord(const state::App& app);

}  // namespace corelist
