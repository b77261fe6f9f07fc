// The two pick components every menu of the program is made of.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace shell { struct App; }

namespace ui {

// Entry lists hold each entry followed by this separator character.
inline constexpr char kEntrySeparator = '\x05';

// Joins entry texts into an entry list.
std::string MenuEntries(std::initializer_list<std::string_view> entries);

// A boxed list with a highlight bar. Draws the box at (top, left) with
// `shownRows` entry rows of `innerWidth` columns, the title centred in the top
// border, and the entry at `position` highlighted; then reads keys.
//
// Up and Down move the bar and wrap; Home and End go to the first and last
// entry; Left and Right are ignored. A key found in `hotKeys` (at place k)
// moves the bar to entry k, sets `position` to k and returns Enter. Any other
// key returns itself with `position` as it stands. The box stays on the
// screen, and the colours are set back to the normal ones.
std::string PopupMenu(shell::App& app, int fg, int bg, int top, int left, int shownRows,
                      int innerWidth, int entryCount, int& position, std::string_view entries,
                      std::string_view title, std::string_view hotKeys);

// A boxed list of entries in up to two columns, each with a mark. Entries
// 0..lastIndexCol1 stand in column 1, the rest in column 2. `marks` belongs to
// the caller and keeps its state between calls. The keys that change marks
// set app.changed; Escape and F9 clear it. On Enter or F10 with app.changed
// set, `result` is rebuilt: one byte per marked entry, the entry's index, in
// ascending order; otherwise `result` is left alone.
void Checklist(shell::App& app, int lastIndexCol1, int boxHeight, int boxWidth, int boxTop,
               int boxLeft, std::span<const std::string> entries, int entryCount, int fieldWidth,
               std::span<bool> marks, std::string& result);

// Row 24: "Hints: " + the text of `mode` + "; esc,F10", blank to column 78.
void HintsLine(shell::App& app, int mode);

}  // namespace ui
