// The figure viewport and DrawOutline; the interpreter is FigureProgram.cpp.
#include "outlines/DrawOutline.h"

#include "db/Database.h"
#include "figures/FigureProgram.h"
#include "figures/ScreenPen.h"
#include "state/App.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

namespace outlines {
using figures::FigureArea;
using figures::FigureAreaOf;
using figures::FigureScreen;
using figures::RunFigureProgram;
using figures::ScreenPen;

bool OpenFigureScreen(state::App& app) {
  const int mode = app.config.displayMode;
  if (mode != 1 && mode != 2) return false;
  const FigureScreen screen = mode == 1 ? FigureScreen::kCga : FigureScreen::kEga;
  app.machine.SetMode(mode == 1 ? pc::VideoMode::Graphics640x200 : pc::VideoMode::Graphics640x350);
  const FigureArea a = FigureAreaOf(screen);
  app.machine.graphics.SetViewport(a.x1, a.y1, a.x2, a.y2, 0, 7);
  return true;
}

void DrawOutline(state::App& app, std::string_view program) {
  pc::Machine& m = app.machine;
  if (!m.InGraphics()) return;
  const FigureScreen screen = m.Mode() == pc::VideoMode::Graphics640x200 ? FigureScreen::kCga : FigureScreen::kEga;
  m.Cls();
  if (screen == FigureScreen::kEga) ui::SetColor(app, 15, 0);
  const FigureArea a = FigureAreaOf(screen);
  m.graphics.MoveTo(a.penX, a.penY);
  ScreenPen pen(m.graphics, m.DrawColour(), [&app] { ui::GetKey(app); });
  RunFigureProgram(program, screen, pen);
}

output::PixelSource FigurePixels(state::App& app) {
  const pc::Rect v = app.machine.graphics.Viewport();
  return {v.x2 - v.x1 + 1, v.y2 - v.y1 + 1, [&app](int x, int y) { return app.machine.graphics.Point(x, y); }};
}

void PrintOutline(state::App& app, int figure, const std::function<void(const output::PixelSource&)>& copy) {
  pc::TextScreen& t = app.machine.text;
  const int fg = t.Foreground(), bg = t.Background();
  if (!OpenFigureScreen(app)) return;
  DrawOutline(app, db::ReadFigure(app.db, figure));
  copy(FigurePixels(app));
  t.SetColor(fg, bg);
  app.machine.SetMode(pc::VideoMode::Text);
}

}  // namespace outlines
