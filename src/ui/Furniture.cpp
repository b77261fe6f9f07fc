// Boxes, title line, pause prompt and tones.
#include "ui/Furniture.h"

#include <string>

#include "ui/Console.h"
#include "ui/Keys.h"

namespace ui {

void SetColor(Console& app, int fg, int bg) { app.machine.text.SetColor(fg, bg); }

void SetNormal(Console& app) { SetColor(app, app.look.fgColor, app.look.bgColor); }

void SetHighlight(Console& app) { SetColor(app, app.look.hlColor, app.look.bgColor); }

void SetInverse(Console& app) { SetColor(app, app.look.bgColor, app.look.fgColor); }

void PrintAt(Console& app, int row, int col, std::string_view text) {
  app.machine.text.Locate(row, col);
  app.machine.text.Print(text);
}

void DrawBox(Console& app, Box box) {
  const int t = box.top, l = box.left, h = box.rows, w = box.columns;
  pc::TextScreen& s = app.machine.text;
  std::string rule(static_cast<size_t>(w > 0 ? w : 0), kBoxHorizontal);
  s.Locate(t, l);
  s.Print(std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  for (int r = 1; r <= h; ++r) {
    s.Locate(t + r, l);
    s.PutChar(static_cast<uint8_t>(kBoxVertical));
    s.TabTo(l + w + 1);
    s.PutChar(static_cast<uint8_t>(kBoxVertical));
  }
  s.Locate(t + h + 1, l);
  s.Print(std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);
  s.Locate(t + 1, l + 1);
  s.ShowCursor(false);
}

void TitleLine(Console& app) {
  pc::TextScreen& s = app.machine.text;
  s.Clear();
  DrawBox(app, {1, 1, 1, 77});
  s.TabTo(4);
  s.Print("Corvane Core Catalogue");
}

std::string AnyKeyPrompt(Console& app, int row) {
  PrintAt(app, row, 30, "Any Key to Continue...");
  app.machine.text.ShowCursor(false);
  return GetKey(app);
}

void ErrorBuzz(Console& app) { app.machine.speaker.Sound(200, 1); }

void KeyClick(Console& app) {
  if (app.look.soundOn) app.machine.speaker.Sound(2000, 0.3);
}

}  // namespace ui
