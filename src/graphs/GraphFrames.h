// The frames the material graphs are drawn in, one per frameKind of a curve
// record: the divisions and their spacing in pixels, and the texts round the
// frame at their text rows and columns (the 80 x 25 grid laid over the
// graphics screen).
//
// A logarithmic axis is divided into decades of nine steps. Step k of a
// decade of d pixels is round(kLogStepFractions[k] x d): the first three sit
// near the true places of 2, 3 and 4 in the decade, the last five are equal,
// so a decade is a whole number of pixels close to d (LogDecade) and the grid
// can be drawn with relative pen moves alone.
#pragma once

#include <array>
#include <string>

namespace graphs {

// A text of the frame at (row, col); an empty text is not printed.
struct FrameText {
  int row = 0;
  int col = 0;
  std::string text;
};

// How the axes of a kind are scaled is db::AxisSchemeOf(kind), which also
// reads the record's entries.
struct GraphFrame {
  int kind = 0;
  int nx = 0;     // x divisions, or decades on a logarithmic x axis
  int ny = 0;     // y divisions, or decades on a logarithmic y axis
  int dx = 0;     // pixels per x division
  int dyCga = 0;  // pixels per y division on the 640 x 200 screen
  int dyEga = 0;  // and on the 640 x 350 screen
  FrameText title;
  std::array<FrameText, 2> yTexts;  // the y axis's name, and its unit or note
  std::array<FrameText, 2> xTexts;  // the x axis's name, and its unit
};

// The frame of a record's frameKind (1 and 3-11, the kinds of an axis
// scheme), or nullptr for a kind without one (2, 0, 12 and above): such a
// record draws no graph.
const GraphFrame* FrameOfKind(int kind);

inline constexpr std::array<double, 9> kLogStepFractions = {0.28,  0.19,  0.133, 0.0833, 0.063,
                                                            0.063, 0.063, 0.063, 0.063};
// The nine steps of a decade of nominal width `d`, each rounded to the
// nearest pixel.
std::array<int, 9> LogSteps(int d);
// Their sum: the decade's width in pixels.
int LogDecade(int d);

}  // namespace graphs
