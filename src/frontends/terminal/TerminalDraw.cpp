// The screen as terminal cells (see TerminalFrontend.h and TerminalState.h).
//
// Two pictures of the screen are kept. `frame` is the text screen as the
// program presented it last; `drawn` is what stands on the terminal, cell by
// cell, as glyphs and attributes. Present turns the model into terminal
// cells and has the writer (TermWriter.h) send only the cells where the two
// differ, in one write; an unchanged screen costs no output at all.
// `drawnValid` is false when the terminal's content is not known (at start,
// after a resize, after the too-small notice): then the screen is cleared
// and every cell drawn.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/BrailleImage.h"
#include "frontends/terminal/GraphicsPicture.h"
#include "frontends/terminal/Palette.h"
#include "frontends/terminal/ScreenText.h"
#include "frontends/terminal/TerminalState.h"

namespace frontends::terminal {

namespace {

// Writes all of `bytes` to the terminal. A terminal that has gone away
// takes nothing more; the key reader notices the hang-up.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// How long a terminal asked to grow is given to do it, and how often its
// size is looked at meanwhile.
constexpr int kGrowWaitMs = 500;
constexpr int kGrowPollMs = 20;

struct CellSize {
  int width = 0;
  int height = 0;
};

// The terminal's size in cells as the terminal has it now: curses learns of
// a change only with its next key read.
CellSize TerminalCells() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {getmaxx(stdscr), getmaxy(stdscr)};
}

bool LargeEnough(CellSize size) { return size.width >= kCols && size.height >= kRows; }

// Braille for a picture, with the figures' labels as text: each label in
// the cell under its middle (or the one beside it, when that cell holds
// text or another label already), its pixels taken out of the dots. Sets
// `label` (a cell's letter, 0 for none) and `labelColour`.
std::vector<BrailleCell> BrailleWithLabels(const OwnedImage& picture, uint8_t background,
                                           const std::vector<PictureLetter>& letters,
                                           const std::vector<uint8_t>& textCells, std::vector<char>& label,
                                           std::vector<uint8_t>& labelColour) {
  label.assign(static_cast<size_t>(kRows * kCols), 0);
  labelColour.assign(label.size(), 0);
  if (letters.empty() || picture.width < kCols || picture.height < kRows)
    return EncodeBraille(picture.View(), kCols, kRows, background, textCells);
  OwnedImage dots = picture;
  const int cellWidth = picture.width / kCols, cellHeight = picture.height / kRows;
  for (const PictureLetter& l : letters) {
    const int row = std::min(kRows - 1, (l.top + l.bottom) / 2 / cellHeight);
    const int middle = std::min(kCols - 1, (l.left + l.right) / 2 / cellWidth);
    for (int col : {middle, middle + 1, middle - 1}) {
      if (col < 0 || col >= kCols) continue;
      const size_t at = static_cast<size_t>(row * kCols + col);
      if (label[at] != 0 || (!textCells.empty() && textCells[at] != 0)) continue;
      label[at] = l.letter;
      labelColour[at] = l.colour;
      for (int y = l.top; y <= l.bottom; ++y)
        for (int x = l.left; x <= l.right; ++x)
          if (picture.View().At(x, y) == l.colour)
            dots.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
                background;
      break;
    }
  }
  return EncodeBraille(dots.View(), kCols, kRows, background, textCells);
}

// The pen of a picture cell: dots in `fg` on `bg`, both palette indices
// 0-15. A bright background shows where the terminal has 16 colours.
CursesPen PicturePen(int fg, int bg, int colours) {
  CursesPen pen = PenFor(fg, bg & 7, colours);
  if ((bg & 8) != 0 && colours >= 16 && pen.bg >= 0) pen.bg += 8;
  return pen;
}

}  // namespace

// At start, a terminal smaller than the screen is asked to grow to it (each
// side that is short, the other kept) and given a moment to do so.
void TerminalFrontend::State::GrowIfTooSmall() {
  CellSize size = TerminalCells();
  if (LargeEnough(size)) return;
  const std::string ask = "\x1b[8;" + std::to_string(std::max(size.height, kRows)) + ";" +
                          std::to_string(std::max(size.width, kCols)) + "t";
  WriteAll(ask);
  for (int waited = 0; waited < kGrowWaitMs && !LargeEnough(size); waited += kGrowPollMs) {
    usleep(kGrowPollMs * 1000);
    size = TerminalCells();
  }
}

// Takes what Draw needs of the machine's graphics screen. The picture is
// copied only when the model's change counter has moved; which cells are
// text is worked out each time, as the cells can change without the pixels.
void TerminalFrontend::State::TakePicture(const pc::Machine& machine) {
  const pc::GraphicsScreen& g = machine.graphics;
  graphics = machine.InGraphics() && g.Width() > 0 && g.Height() > 0;
  if (!graphics) {
    picture = OwnedImage{};
    textCells.clear();
    return;
  }
  const bool two = g.Colours() == 2;
  if (picture.width != g.Width() || picture.height != g.Height() || twoColour != two ||
      pictureVersion != g.Version()) {
    picture = PictureOf(g);
    pictureVersion = g.Version();
    background = PictureBackground(picture.View());
    letters = FindLetters(picture.View(), background, kCols, kRows);
  }
  twoColour = two;
  const pc::Font& font = machine.CellFont();
  fontHeight = font.height;
  textCells = TextCells(frame, picture.View(), font, twoColour, background);
}

// The terminal cells of the screen. On a graphics screen the text cells
// show their character, lit on dark on the two-colour screen as the PC
// draws it there, and without blinking, which graphics text does not do.
// The other cells are braille, but for the figures' labels, which show as
// their letters (PictureLetters.h). Under a kitty image every cell keeps the
// terminal's default background: kitty draws a cell's own background over
// an image under the text (kitty 0.26 showed SGR 47 cells cyan there), and
// the image holds the text cells' paper itself; the other cells are blanks.
// Over a sixel image, which covers the top
// `imageRows` rows, they are not drawn, and below it they are braille.
void TerminalFrontend::State::FillCells(Look look, int imageRows, std::array<TermCell, kRows * kCols>& next) const {
  std::vector<BrailleCell> dots;
  std::vector<char> label;
  std::vector<uint8_t> labelColour;
  if (look == Look::Braille || (look == Look::Sixel && imageRows < kRows))
    dots = BrailleWithLabels(picture, background, letters, textCells, label, labelColour);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const size_t i = static_cast<size_t>(r * kCols + c);
      const pc::Cell& cell = frame.At(r + 1, c + 1);
      TermCell& t = next[i];
      t = TermCell{};
      if (look == Look::Text) {
        t.glyph = glyph[cell.ch];
        t.pen = PenFor(cell.fg, cell.bg, colours);
        t.blink = cell.blink;
      } else if (textCells[i] != 0) {
        t.glyph = glyph[cell.ch];
        t.pen = PicturePen(TextInk(cell, twoColour), TextPaper(cell, twoColour), colours);
        if (look == Look::Kitty) t.pen.bg = -1;  // the image's paper shows through
      } else if ((look == Look::Braille || (look == Look::Sixel && r >= imageRows)) && label[i] != 0) {
        t.glyph = static_cast<char32_t>(label[i]);
        t.pen = PicturePen(labelColour[i], background, colours);
      } else if (look == Look::Braille || (look == Look::Sixel && r >= imageRows)) {
        t.glyph = dots[i].glyph;
        t.pen = PicturePen(dots[i].colour, background, colours);
      } else if (look == Look::Kitty) {
        t = TermCell{};  // a blank in the default colours: kitty shows the image only there
      } else {
        t.glyph = kNotDrawnGlyph;
      }
    }
  }
}

// Brings the terminal in line with `frame` and the picture (or the notice),
// in one write.
void TerminalFrontend::State::Draw() {
  if (TakeContinued()) {
    wnoutrefresh(stdscr);
    drawnValid = false;
    tooSmall = false;
    paletteSet = false;  // the stop gave the terminal its own palette back
    if (mouse) SwitchMouse(true);  // ... and switched the mouse reports off
  }
  const CellSize size = TerminalCells();
  const int width = size.width, height = size.height;
  if (!LargeEnough(size)) {
    DrawNotice(width, height);
    return;
  }
  if (tooSmall || width != drawnWidth || height != drawnHeight) {
    tooSmall = false;
    drawnValid = false;
  }
  drawnWidth = width;
  drawnHeight = height;
  writer.SetTerminalSize(width, height);
  writer.SetOrigin((height - kRows) / 2, (width - kCols) / 2);
  SixelPlace place;
  const Look look = ChooseLook(width, height, &place);
  if (shown == Look::Kitty && look != Look::Kitty) writer.Raw(0, 0, KittyDelete());
  // Nothing but a clear takes a sixel image away.
  if (shown == Look::Sixel && look != Look::Sixel) drawnValid = false;
  UsePcPalette(look == Look::Sixel);
  std::array<TermCell, kRows * kCols> next;
  FillCells(look, place.rows, next);
  if (look == Look::Kitty || look == Look::Sixel) SendImage(look, place, next);
  TermCursor cursor{frame.CursorVisible(), frame.CursorRow() - 1, frame.CursorCol() - 1};
  writer.Frame(drawnValid ? drawn.data() : nullptr, next.data(), kRows, kCols, cursor);
  drawn = next;
  drawnValid = true;
  shown = look;
  Flush();
}

// The notice centred on a terminal too small for the screen; drawn once per
// size.
void TerminalFrontend::State::DrawNotice(int width, int height) {
  if (tooSmall && width == noticeWidth && height == noticeHeight) return;
  if (shown == Look::Kitty) writer.Raw(0, 0, KittyDelete());
  shown = Look::Text;  // the clear below takes a sixel image away
  UsePcPalette(false);
  tooSmall = true;
  noticeWidth = width;
  noticeHeight = height;
  drawnValid = false;
  writer.SetTerminalSize(width, height);
  writer.SetOrigin(0, 0);
  writer.Clear();
  std::vector<std::string> lines = TooSmallLines(width, height, windowOffered);
  int top = std::max(0, (height - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < height; ++i) {
    int left = std::max(0, (width - static_cast<int>(lines[i].size())) / 2);
    writer.Text(top + static_cast<int>(i), left, lines[i].substr(0, static_cast<size_t>(width - left)));
  }
  Flush();
}

void TerminalFrontend::State::Flush() { WriteAll(writer.Take()); }

// After a stop (Ctrl-Z) and continue, curses has repainted its own picture
// of the screen, which is blank, so nothing the front-end drew is there
// any more: the screen is drawn again in full. True when it was.
bool TerminalFrontend::State::RedrawIfContinued() {
  if (!TakeContinued()) return false;
  // The stop gave the terminal its own palette back, and switched the
  // mouse reports off (SetStopUndo).
  paletteSet = false;
  if (mouse) SwitchMouse(true);
  OnResize();
  return true;
}

// After a resize the terminal may have moved or dropped what it showed, so
// the screen is cleared and drawn in full.
void TerminalFrontend::State::OnResize() {
  wnoutrefresh(stdscr);  // curses' resize touched it; it must not refresh
  drawnValid = false;
  tooSmall = false;
  Draw();
}

}  // namespace frontends::terminal
