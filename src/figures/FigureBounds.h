// A pen that draws nothing and records where a figure's ink would fall, so
// the database tool can refuse a figure that would be clipped at the edge of
// its viewport. It runs the same interpreter as the screen (FigureProgram.h)
// and places circles and arcs as the graphics screen does: the vertical
// radius rounded from r times the aspect, each arc pixel kept by its angle
// on the circle the ellipse is squeezed from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "figures/FigureProgram.h"

namespace figures {

class BoundsPen : public OutlinePen {
 public:
  // The pen starts at `start`; ink counts as inside when it lies in
  // 0..width-1, 0..height-1.
  BoundsPen(FigureScreen screen, pc::Point start, int width, int height);

  pc::Point Position() const override { return pen_; }
  void MoveTo(pc::Point to) override { pen_ = to; }
  void StyledLineTo(pc::Point to, uint16_t style) override;
  void Circle(int r) override;
  void Arc(int r, double start, double end) override;

  // The first inked point that lay outside, if any.
  std::optional<pc::Point> Outside() const { return outside_; }
  // Whether anything was inked at all, and the box round every inked point
  // (meaningful only when Inked()).
  bool Inked() const { return inked_; }
  int MinX() const { return minX_; }
  int MinY() const { return minY_; }
  int MaxX() const { return maxX_; }
  int MaxY() const { return maxY_; }

 private:
  void Ink(int x, int y);
  void Ellipse(int r, bool whole, double start, double span);

  FigureScreen screen_;
  int width_, height_;
  pc::Point pen_;
  std::optional<pc::Point> outside_;
  bool inked_ = false;
  int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// Where a program first inks outside the viewport of its screen: the byte
// offset of the instruction and the point (viewport coordinates). nullopt
// when it stays inside.
struct FigureOverflow {
  size_t instructionOffset;
  int x, y;
};
std::optional<FigureOverflow> TraceFigure(std::string_view program, FigureScreen screen);

}  // namespace figures
