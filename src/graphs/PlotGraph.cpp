// The material graph plotter; see PlotGraph.h.
#include "graphs/PlotGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"

namespace graphs {

PlotFrame PlotFrameOf(const GraphFrame& frame, bool ega) {
  return {db::AxisSchemeOf(frame.kind), frame.nx, frame.ny, frame.dx, ega ? frame.dyEga : frame.dyCga};
}

namespace {

using db::AxisScheme;
using db::LogX;
using db::LogY;

// A pixel offset as the drawing takes it: rounded, and kept to 16 bits.
std::optional<int> Pixel(float offset) {
  if (!std::isfinite(offset)) return std::nullopt;
  return static_cast<int>(std::lround(std::clamp(offset, -32768.0f, 32767.0f)));
}

}  // namespace

PlotMapping::PlotMapping(const PlotFrame& frame, pc::Point origin, float xMin, float xMax, float yMin,
                         float yMax)
    : frame_(frame), origin_(origin), xMin_(xMin), xMax_(xMax), yMin_(yMin), yMax_(yMax) {
  width_ = frame.nx * (LogX(frame.scheme) ? LogDecade(frame.dx) : frame.dx);
  height_ = frame.ny * (LogY(frame.scheme) ? LogDecade(frame.dy) : frame.dy);
}

std::optional<pc::Point> PlotMapping::Map(float x, float y) const {
  float across, up;  // pixels right of and above the origin
  if (LogX(frame_.scheme)) {
    if (!(x > 0)) return std::nullopt;
    across = static_cast<float>(width_ / frame_.nx) * std::log10(x / xMin_);
  } else {
    across = static_cast<float>(width_) * (x - xMin_) / (xMax_ - xMin_);
  }
  if (LogY(frame_.scheme)) {
    if (!(y > 0)) return std::nullopt;
    up = static_cast<float>(height_ / frame_.ny) * std::log10(y / yMin_);
  } else {
    up = static_cast<float>(height_) * (y - yMin_) / (yMax_ - yMin_);
  }
  const std::optional<int> dx = Pixel(across), dy = Pixel(up);
  if (!dx || !dy) return std::nullopt;
  return pc::Point{std::clamp(origin_.x + *dx, -32768, 32767), std::clamp(origin_.y - *dy, -32768, 32767)};
}

namespace {

// ---- the grid ----------------------------------------------------------------

// Relative pen moves in the current colour.
struct GridPen {
  pc::GraphicsScreen& g;
  int colour;
  void Line(int dx, int dy) { g.LineBy(dx, dy, colour); }
  // A line, and the pen back where it started.
  void Spoke(int dx, int dy) {
    const pc::Point at = g.PenPosition();
    g.LineBy(dx, dy, colour);
    g.MoveTo(at.x, at.y);
  }
  void Move(int dx, int dy) { g.MoveBy(dx, dy); }
};

// The vertical lines of a logarithmic x axis, `height` tall, from the
// origin to the right: one for every step of every decade. The pen ends at
// the frame's lower-right corner.
void LogVerticals(GridPen& pen, const PlotFrame& f, int height) {
  const std::array<int, 9> steps = LogSteps(f.dx);
  for (int d = 0; d < f.nx; ++d)
    for (int step : steps) {
      pen.Spoke(0, -height);
      pen.Line(step, 0);
    }
}

void LinearGrid(GridPen& pen, const PlotFrame& f, int width, int height) {
  for (int i = 0; i < f.nx; ++i) {
    pen.Spoke(0, -height);
    pen.Line(f.dx, 0);  // the bottom edge, one division at a time
  }
  for (int i = 0; i < f.ny - 1; ++i) {
    pen.Line(0, -f.dy);  // the right edge
    pen.Spoke(-width, 0);
  }
  pen.Line(0, -f.dy);
  pen.Line(-width, 0);  // the top edge
  pen.Line(0, height);  // the left edge, back to the origin
}

void LogXGrid(GridPen& pen, const PlotFrame& f, int width, int height) {
  LogVerticals(pen, f, height);
  for (int i = 0; i < f.ny - 1; ++i) {
    pen.Line(0, -f.dy);
    pen.Spoke(-width, 0);
  }
  pen.Line(0, -f.dy);
  pen.Line(-width, 0);
  pen.Move(0, height);
}

void LogXYGrid(GridPen& pen, const PlotFrame& f, int width, int height) {
  LogVerticals(pen, f, height);
  pen.Spoke(0, -height);  // the right edge
  pen.Line(-width, 0);    // the bottom edge
  const std::array<int, 9> steps = LogSteps(f.dy);
  for (int d = 0; d < f.ny; ++d)
    for (int step : steps) {
      pen.Move(0, -step);
      pen.Spoke(width, 0);
    }
  pen.Line(0, height);  // the left edge, back to the origin
}

// ---- the scale numbers --------------------------------------------------------

void Number(state::App& app, int row, int col, std::string_view mask, float value) {
  ui::PrintAt(app, row, col, text::FormatMask(mask, value));
}

// The y numbers of a linear axis: the limits and the four fifths between.
void LinearYNumbers(state::App& app, float yMin, float yMax) {
  const float fifth = (yMax - yMin) / 5;
  Number(app, 19, 17, "#####", yMin);
  constexpr int kRows[] = {16, 13, 10, 7};
  for (int k = 1; k <= 4; ++k) Number(app, kRows[k - 1], 17, "#####", yMin + static_cast<float>(k) * fifth);
  Number(app, 4, 17, "#####", yMax);
}

// A linear x number between the limits: with a decimal below 10, whole
// numbers above. A negative one-digit number, which "#.#" cannot hold, is
// shown whole too.
std::string InnerXNumber(float value) {
  if (std::fabs(value) < 10 && text::FitsMask("#.#", value)) return text::FormatMask("#.#", value);
  return text::FormatMask("###", value);
}

void LinearXNumbers(state::App& app, float xMin, float xMax) {
  // Seven positions ending where the fields of the other limits end, the
  // minus sign next to the digits.
  Number(app, 20, 18, "#####.#", xMin);
  const float fifth = (xMax - xMin) / 5;
  constexpr int kCols[] = {28, 36, 43, 51};
  for (int k = 1; k <= 4; ++k)
    ui::PrintAt(app, 20, kCols[k - 1], InnerXNumber(xMin + static_cast<float>(k) * fifth));
  Number(app, 20, 57, "####.#", xMax);
}

void LogXNumbersOfLogXFrame(state::App& app, float xMin, float xMax) {
  Number(app, 20, 20, "#^^^^", xMin);
  Number(app, 20, 32, "#^^^^", 10 * xMin);
  Number(app, 20, 45, "#^^^^", 100 * xMin);
  Number(app, 20, 58, "#^^^^", xMax);
}

void LogXYNumbers(state::App& app, const PlotFrame& f, float xMin, float xMax, float yMin, float yMax) {
  Number(app, 19, 16, "#^^^^", yMin);
  Number(app, 4, 16, "#^^^^", yMax);
  if (f.ny == 2) {
    Number(app, 11, 16, "#^^^^", 10 * yMin);
  } else if (f.ny == 3) {
    Number(app, 9, 16, "#^^^^", 100 * yMin);
    Number(app, 14, 16, "#^^^^", 10 * yMin);
  } else if (f.ny == 6) {
    Number(app, 9, 16, "#^^^^", 10000 * yMin);
    Number(app, 14, 16, "#^^^^", 100 * yMin);
  }
  Number(app, 20, 20, "#^^^^", xMin);
  if (f.nx == 3) {
    Number(app, 20, 33, "#^^^^", 10 * xMin);
    Number(app, 20, 46, "#^^^^", 100 * xMin);
  } else if (f.nx == 4) {
    Number(app, 20, 29, "#^^^^", 10 * xMin);
    Number(app, 20, 39, "#^^^^", 100 * xMin);
    Number(app, 20, 48, "#^^^^", 1000 * xMin);
  }
  Number(app, 20, 58, "#^^^^", xMax);
}

// ---- the curves ---------------------------------------------------------------

// Draws a curve point by point: the first point shown is moved to, every
// later one joined by a line. Points the mapping cannot show are left out.
struct CurvePen {
  pc::GraphicsScreen& g;
  const PlotMapping& map;
  int colour;
  bool started = false;  // a point of the current curve has been placed

  void Point(float x, float y) {
    const std::optional<pc::Point> p = map.Map(x, y);
    if (!p) return;
    if (started) g.LineTo(p->x, p->y, colour);
    else g.MoveTo(p->x, p->y);
    started = true;
  }
  void NewCurve() { started = false; }
};

// The legend line of the curve a separator ended: its frequency in Hz or
// kHz at (row, 65). Rows past 24 (a record with more separators than the
// legend has rows) are read but not shown: row 25 holds the key line.
void LegendLine(state::App& app, int row, float hz) {
  if (row > 24) return;
  ui::PrintAt(app, row, 65, hz < 1000 ? text::FormatMask("####,.  Hz", hz) : text::FormatMask("####,. kHz", hz / 1000));
}

// Every curve of the record: the points joined, a new curve where the
// reading says one starts, and in a family the legend line of each label.
void DrawCurves(state::App& app, db::CurveCursor& in, CurvePen& pen) {
  using Kind = db::CurveStep::Kind;
  int legendRow = 8;
  while (const std::optional<db::CurveStep> s = in.Next()) {
    switch (s->kind) {
      case Kind::kPoint:
        if (s->startsCurve) pen.NewCurve();
        pen.Point(s->x, s->y);
        break;
      case Kind::kLabel:
        LegendLine(app, legendRow++, s->label);
        break;
      case Kind::kLastLabel:
        LegendLine(app, legendRow, s->label);
        ui::PrintAt(app, 5, 64, "Data, left");
        ui::PrintAt(app, 6, 64, "to right");
        break;
      case Kind::kZero:       // not shown
      case Kind::kSeparator:  // the next point starts the next curve
      case Kind::kEnd:        // the last step; the legend stays unfinished
        break;
    }
  }
}

}  // namespace

void PlotGraph(state::App& app, db::CurveCursor& curve, const PlotFrame& frame) {
  pc::Machine& m = app.machine;
  const db::CurveHeader& h = curve.Header();
  const float yMin = h.verticalMin, yMax = h.verticalMax;
  const float xMin = h.horizontalMin, xMax = h.horizontalMax;

  const pc::Point origin = m.graphics.PenPosition();
  const PlotMapping map(frame, origin, xMin, xMax, yMin, yMax);
  GridPen grid{m.graphics, m.DrawColour()};
  switch (frame.scheme) {
    case AxisScheme::kLinear:
      LinearYNumbers(app, yMin, yMax);
      LinearXNumbers(app, xMin, xMax);
      LinearGrid(grid, frame, map.Width(), map.Height());
      break;
    case AxisScheme::kLogX:
      LogXGrid(grid, frame, map.Width(), map.Height());
      LinearYNumbers(app, yMin, yMax);
      LogXNumbersOfLogXFrame(app, xMin, xMax);
      break;
    case AxisScheme::kLogXY:
      LogXYNumbers(app, frame, xMin, xMax, yMin, yMax);
      LogXYGrid(grid, frame, map.Width(), map.Height());
      break;
    case AxisScheme::kNone:  // no frame has it
      break;
  }

  if (h.entryCount == 0) return;
  if (m.Mode() == pc::VideoMode::Graphics640x350) m.text.SetForeground(9);
  CurvePen pen{m.graphics, map, m.DrawColour()};
  DrawCurves(app, curve, pen);
}

void PrintFrameTexts(state::App& app, const GraphFrame& frame) {
  auto print = [&](const FrameText& t) {
    if (!t.text.empty()) ui::PrintAt(app, t.row, t.col, t.text);
  };
  print(frame.title);
  for (const FrameText& t : frame.yTexts) print(t);
  for (const FrameText& t : frame.xTexts) print(t);
}

}  // namespace graphs
