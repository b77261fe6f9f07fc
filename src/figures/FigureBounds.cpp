// The bounds pen and the figure trace of the database check.
//
// The pen walks every pixel the graphics screen would set, with the very
// line and ellipse walks of the screen (pc/LineWalk.h, pc/EllipseWalk.h),
// but records instead of drawing. A test draws figures both ways and compares, so the check and
// the screen stay in step.
#include "figures/FigureBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "pc/EllipseWalk.h"
#include "pc/LineWalk.h"

namespace figures {

BoundsPen::BoundsPen(FigureScreen screen, pc::Point start, int width, int height)
    : screen_(screen), width_(width), height_(height), pen_(start) {}

void BoundsPen::Ink(int x, int y) {
  if (!inked_) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    inked_ = true;
  } else {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
  }
  if (!outside_ && (x < 0 || y < 0 || x >= width_ || y >= height_)) outside_ = pc::Point{x, y};
}

void BoundsPen::StyledLineTo(pc::Point to, uint16_t style) {
  pc::WalkLine(pen_.x, pen_.y, to.x, to.y, style, [&](int x, int y) { Ink(x, y); });
  pen_ = to;
}

void BoundsPen::Circle(int r) { Ellipse(r, true, 0, 0); }

void BoundsPen::Arc(int r, double start, double end) {
  const pc::ArcSpan arc = pc::ArcSpanOf(start, end);
  Ellipse(r, arc.whole, arc.start, arc.span);
}

void BoundsPen::Ellipse(int r, bool whole, double start, double span) {
  const int rx = std::abs(r);
  const int ry = static_cast<int>(std::lround(rx * CircleAspect(screen_)));
  pc::WalkEllipse(pen_.x, pen_.y, rx, ry, pc::ArcSpan{whole, start, span}, [&](int x, int y) { Ink(x, y); });
}

std::optional<FigureOverflow> TraceFigure(std::string_view program, FigureScreen screen) {
  const FigureArea area = FigureAreaOf(screen);
  BoundsPen pen(screen, {area.penX, area.penY}, area.Width(), area.Height());
  size_t p = 0;
  while (p < program.size()) {
    const size_t start = p;
    p = RunFigureInstruction(program, p, screen, pen);
    if (const auto at = pen.Outside()) return FigureOverflow{start, at->x, at->y};
  }
  return std::nullopt;
}

}  // namespace figures
