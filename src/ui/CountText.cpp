// Counts and record numbers in four-digit fields, their fifth digit beside.
#include "ui/CountText.h"

#include "text/FormatMask.h"
#include "ui/Console.h"
#include "ui/Furniture.h"

namespace ui {
using text::FormatMask;

namespace {

constexpr int kFieldWidth = 4;

// `ch` at (row, col) in `colours`, the normal ones when not given; the
// colours in force are kept.
void PrintInColours(Console& app, int row, int col, char ch, std::optional<Colours> colours = std::nullopt) {
  pc::TextScreen& s = app.machine.text;
  const int fg = s.Foreground() + (s.Blinking() ? 16 : 0);
  const int bg = s.Background();
  if (colours) {
    SetColor(app, colours->fg, colours->bg);
  } else {
    SetNormal(app);
  }
  PrintAt(app, row, col, std::string(1, ch));
  s.SetColor(fg, bg);
}

}  // namespace

std::string CountText(int value, int width) {
  std::string text = FormatMask(std::string(static_cast<size_t>(width > 0 ? width : 1), '#'), value);
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return text;
}

void PrintCount(Console& app, int row, int col, int value, FifthDigit side, char rest,
                std::optional<Colours> restColours) {
  const std::string text = CountText(value, kFieldWidth);
  const bool wide = text.size() > kFieldWidth;
  if (side == FifthDigit::kLeft) {
    if (!wide) PrintInColours(app, row, col - 1, rest, restColours);
    PrintAt(app, row, wide ? col - 1 : col, text);
  } else {
    PrintAt(app, row, col, text);
    if (!wide) PrintInColours(app, row, col + kFieldWidth, rest, restColours);
  }
}

void BlankCount(Console& app, int row, int col) {
  PrintInColours(app, row, col - 1, ' ');
  PrintAt(app, row, col, std::string(kFieldWidth, ' '));
}

}  // namespace ui
