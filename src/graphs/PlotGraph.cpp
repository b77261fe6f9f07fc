// The material graph plotter; see PlotGraph.h.
#include "graphs/PlotGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "db/ByteFile.h"
#include "db/Records.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"

namespace graphs {

uint8_t CurveReader::Byte() {
  std::array<uint8_t, 1> b{};
  file_.Read(offset_, b);
  offset_ += 1;
  return b[0];
}

float CurveReader::Single() {
  std::array<uint8_t, 4> b{};
  file_.Read(offset_, b);
  offset_ += 4;
  return db::LoadSingle(b.data());
}

PlotFrame PlotFrameOf(const GraphFrame& frame, bool ega) {
  return {frame.scheme, frame.nx, frame.ny, frame.dx, ega ? frame.dyEga : frame.dyCga};
}

namespace {

bool LogX(AxisScheme s) { return s == AxisScheme::kLogX || s == AxisScheme::kLogXY; }
bool LogY(AxisScheme s) { return s == AxisScheme::kLogXY; }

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

void LinearCurve(CurveReader& in, CurvePen& pen, int entries, float x, float y) {
  pen.Point(x, y);
  for (int i = 1; i < entries; ++i) {
    x = in.Single();
    y = in.Single();
    pen.Point(x, y);
  }
}

// Curves on two logarithmic axes: a family separated by low points, with a
// legend; a negative value stops everything.
void LogXYCurves(state::App& app, CurveReader& in, CurvePen& pen, int entries, float xMin, float yMin, float x,
                 float y) {
  if (x < 0 || y < 0) return;
  pen.Point(x, y);
  int legendRow = 8;
  for (int i = 1; i < entries; ++i) {
    x = in.Single();
    y = in.Single();
    if (x < 0 || y < 0) return;  // the plot ends, the legend unfinished
    if (x == 0 || y == 0) continue;  // not shown; neither a separator nor an end
    if (x < xMin || y < yMin) {
      LegendLine(app, legendRow++, in.Single());
      x = in.Single();
      y = in.Single();
      if (x < 0 || y < 0) return;
      pen.NewCurve();
    }
    pen.Point(x, y);
  }
  if (legendRow > 8) {
    LegendLine(app, legendRow, in.Single());
    ui::PrintAt(app, 5, 64, "Data, left");
    ui::PrintAt(app, 6, 64, "to right");
  }
}

}  // namespace

void PlotGraph(state::App& app, CurveReader& curve, const PlotFrame& frame) {
  pc::Machine& m = app.machine;
  const float yMin = curve.Single(), yMax = curve.Single();
  const float xMin = curve.Single(), xMax = curve.Single();
  const int entries = curve.Byte();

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
  }

  if (entries == 0) return;
  const float x = curve.Single(), y = curve.Single();
  if (m.Mode() == pc::VideoMode::Graphics640x350) m.text.SetForeground(9);
  CurvePen pen{m.graphics, map, m.DrawColour()};
  if (frame.scheme == AxisScheme::kLogXY) LogXYCurves(app, curve, pen, entries, xMin, yMin, x, y);
  else LinearCurve(curve, pen, entries, x, y);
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
