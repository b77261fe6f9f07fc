// The material detail screen: every stored property of one material, with
// its units and conditions, its note and marks for the curves it has.
//
// The labels are printed once when the screen is entered; stepping to
// another material rewrites only the values, each in its own columns and as
// wide as its mask, with blanks for a value the material does not give, so
// nothing of the previous material stays behind.
//
//   rows 1       the material's title
//   rows 3-16    the properties
//   row 17       the note
//   rows 19-23   the ten curve marks: curves 1-5 at column 7, 6-A at 42
//   row 25       the key legend
#pragma once

namespace state { struct App; }

namespace materials {

// Prints the fixed labels and the legend in the text colours (on a screen
// the caller has cleared).
void PrintMaterialDetailLabels(state::App& app);

// Prints the values of the material in the material buffer, in the
// highlight colour.
void PrintMaterialDetailValues(state::App& app);

}  // namespace materials
