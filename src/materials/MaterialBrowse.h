// The material browse: the selected materials twenty to a page (rows 4 to
// 23) in one of three column layouts, paged or with a bar (cursor mode).
//
//   layout 1  permeabilities, flux densities, coercive force, frequency range
//   layout 2  loss factor and its frequency, disaccommodation, resistivity,
//             specific gravity, Curie temperature
//   layout 3  the note
//
// Every layout starts with vendor, type and material name. Each has a
// heading (row 2), a rule of double lines (row 3) and a grid row: blanks with
// a double bar at column 24 and single bars between the columns. The grid is
// drawn on rows 4 to 23 before the materials and on every row without one; a
// material's values are printed between the bars, so the bars stay in the
// text colours.
#pragma once

#include <string>

namespace state { struct App; }

namespace materials {

inline constexpr int kMaterialFirstRow = 4;
inline constexpr int kMaterialLastRow = 23;
inline constexpr int kMaterialPageRows = kMaterialLastRow - kMaterialFirstRow + 1;

// What a layout (1-3) draws above and between its materials.
struct MaterialLayoutLines {
  std::string heading;  // row 2 from column 1
  std::string rule;     // row 3 from column 1
  std::string grid;     // a row without a material, from column 1
};
MaterialLayoutLines MaterialBrowseLines(int layout);

// Draws the first selected position at or after `position` on `row`, or the
// grid row in the text colours when none is left, and returns the position
// used (materialCount + 1 when none). On row 4 browsePageStart becomes that
// position. A material row is drawn in the highlight colour; in cursor mode
// the bar's row is drawn bgColor on hlColor and its position becomes
// browseCursorPos. Reads the material's record and, in layout 3, its note.
int MaterialBrowseRow(state::App& app, int position, int row);

// The loss-factor column of layout 2: "###.#" below 1000 (as the value will
// be shown), " ####" from there on, five blanks when not above 0.01.
std::string LossFactorText(float lossFactor);

}  // namespace materials
