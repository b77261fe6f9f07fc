// PlotGraph: one material curve record drawn on the graphics screen the
// graph chooser prepared. A frame of grid lines on linear or logarithmic
// axes, the scale numbers round it, then the curve, or the family of curves
// with its legend, read point by point from material.db2.
//
// Pixels. The frame's lower-left corner is the plot origin (x0, y0), where
// the pen stands when PlotGraph starts. The grid is built from relative pen
// moves alone, so the same drawing serves both screens with only dy changed.
// Screen y grows downwards, so a larger value lies higher up:
//   linear x     X = x0 + nx dx (x - xMin) / (xMax - xMin)
//   linear y     Y = y0 - ny dy (y - yMin) / (yMax - yMin)
//   log x        X = x0 + Dx log10(x / xMin), Dx = LogDecade(dx)
//   log y        Y = y0 - Dy log10(y / yMin), Dy = LogDecade(dy)
// rounded to the nearest pixel. On a logarithmic axis xMax and yMax are only
// scale numbers.
//
// The record is read through db::CurveCursor (db/Curves.h), which says how
// its entries, separators and labels follow each other: the graph draws each
// point it gives, starts a new curve where it says, writes a label into the
// legend and stops where the record ends.
//
// Points the axes cannot show are dropped without drawing: a value of 0 on a
// logarithmic axis (on the log-x frames also a negative x, which ends no
// plot there), and any value whose pixel is not a finite number (a damaged
// record, or equal axis limits). The line goes on from the last point drawn;
// a curve whose first point is dropped starts at its next one. Pixels are
// kept to the 16-bit range the PC's drawing takes. A record of no entries
// draws its frame alone. The legend has rows 8 to 24: labels of a record
// with more curves than that are read but not shown.
#pragma once

#include <cstdint>
#include <optional>

#include "db/Curves.h"
#include "graphs/GraphFrames.h"
#include "pc/GraphicsScreen.h"

namespace state { struct App; }

namespace graphs {

// The drawing parameters of one frame on one screen.
struct PlotFrame {
  db::AxisScheme scheme = db::AxisScheme::kLinear;
  int nx = 1, ny = 1;  // divisions or decades
  int dx = 1, dy = 1;  // pixels per division, or a decade's nominal width
};

// The frame's parameters on the 640 x 350 screen (`ega`) or the 640 x 200 one.
PlotFrame PlotFrameOf(const GraphFrame& frame, bool ega);

// From values to pixels, for one frame and one record's axis limits.
class PlotMapping {
 public:
  PlotMapping(const PlotFrame& frame, pc::Point origin, float xMin, float xMax, float yMin, float yMax);
  // The frame's width and height in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixel of (x, y), or nothing when the axes cannot show the point (see
  // the top of the file).
  std::optional<pc::Point> Map(float x, float y) const;

 private:
  PlotFrame frame_;
  pc::Point origin_;
  float xMin_, xMax_, yMin_, yMax_;
  int width_ = 0, height_ = 0;
};

// Draws the frame, its scale numbers and the curves of the record `curve`
// reads (a cursor that has read nothing yet), reading it to its end or to
// the value that stops the plot. The grid is drawn in the current
// colour; on the 640 x 350 screen the curves and their legend in colour 9,
// which stays the text colour afterwards. Precondition: a graphics mode is
// on and the pen is at the plot origin. Leaves the pen at the last point
// drawn or moved to.
void PlotGraph(state::App& app, db::CurveCursor& curve, const PlotFrame& frame);

// Prints the frame's title and axis texts in the current colours.
void PrintFrameTexts(state::App& app, const GraphFrame& frame);

}  // namespace graphs
