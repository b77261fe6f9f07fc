// The two pick components every menu of the program is made of.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/Furniture.h"

namespace ui { struct Console; }

namespace ui {

// A boxed list with a highlight bar. Draws the box with `box.rows` entry
// rows of `box.columns` columns (an entry is cut or padded to that width),
// the title centred in the top border, and the entry at `position`
// highlighted; then reads keys. A `position` outside the entries becomes 1.
//
// Up and Down move the bar and wrap; Home and End go to the first and last
// entry; Left and Right are ignored. A key found in `hotKeys` (at place k)
// moves the bar to entry k, sets `position` to k and returns Enter; so does
// a mouse click on an entry's row inside the box, for that entry (a click
// anywhere else does nothing). Any other key returns itself with
// `position` as it stands. The box stays on the
// screen, and the colours are set back to the normal ones.
std::string PopupMenu(Console& app, int fg, int bg, Box box, int& position,
                      std::span<const std::string> entries, std::string_view title,
                      std::string_view hotKeys);

// A boxed list of the first `entryCount` entries in up to two columns, each
// with a mark. Entries 0..lastIndexCol1 stand in column 1, the rest in
// column 2. `marks` belongs to the caller and keeps its state between calls.
// A mark changed since the list opened, or since the last F9, counts as a
// change; Escape marks everything and drops the change. A mouse click on an
// entry's line (its mark or its field) moves the bar there and acts as
// Enter; a click elsewhere does nothing. Returns true when
// it ends on Enter or F10 with a change: `result` is then rebuilt, one byte
// per marked entry, the entry's index, in ascending order. Otherwise
// `result` is left alone and the answer is false.
bool Checklist(Console& app, int lastIndexCol1, Box box, std::span<const std::string> entries,
               int entryCount, int fieldWidth, std::span<bool> marks, std::string& result);

// Row 24: "Hints: " + the text of `mode`, blank to column 78. Mode 3 is the
// checklist's (every key it takes); modes 7 to 9 the material list editor's,
// which end in "; esc,F10".
void HintsLine(Console& app, int mode);

}  // namespace ui
