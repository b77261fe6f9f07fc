// The core browse: the selected cores twenty to a page (rows 4 to 23) in one
// of four column layouts, paged or with a bar (cursor mode).
//
//   layout 0  Ae, Lm, Al, form, material type, material, vendor, part number
//   layout 1  dimensions A-H, figure, bobbin, tag mark
//   layout 2  minimum area, weight, window area, area product
//   layout 3  notes
//
// Each layout has a heading (row 2), a rule of double lines (row 3) and a
// grid row: blanks with a double bar at column 5 and single bars at the
// layout's separator columns. The grid is drawn on rows 4 to 23 before the
// cores, and on every row that has no core; a core's values are printed
// between the bars, so the bars stay in the text colours.
#pragma once

#include <string>
#include <vector>

namespace state { struct App; }

namespace corelist {

inline constexpr int kBrowseFirstRow = 4;
inline constexpr int kBrowseLastRow = 23;
inline constexpr int kBrowsePageRows = kBrowseLastRow - kBrowseFirstRow + 1;

// What a layout draws above and between its cores.
struct BrowseLayoutLines {
  std::string heading;  // row 2 from column 1
  std::string rule;     // row 3 from column 1
  std::string grid;     // a row without a core, from column 1
};
BrowseLayoutLines BrowseLines(int layout);

// Draws the core at view position `position` on `row`: the grid row when
// the position is past the end (or names no core), else the record number
// in columns 1-4 and the current layout's columns. In cursor mode the bar's
// row is drawn bgColor on hlColor (and its position becomes coreCursorPos),
// the other rows hlColor on bgColor; in page mode the colours in force are
// used. Reads the core's record, its dimension record and, for layouts 0
// and 3, one text. The page, the positions it shows and where the keys take
// it are the pager's (catalogue/Pager.h, with the rules in CoreBrowse.cpp).
void DrawBrowseRow(state::App& app, int row, int position);

}  // namespace corelist
