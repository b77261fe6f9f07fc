// Graphics screens as images on kitty and sixel terminals (see
// TerminalFrontend.h and TerminalState.h).
//
// A graphics screen becomes cells too (FillCells): its text cells, and
// braille, blanks under a kitty image, or cells the writer leaves alone
// over a sixel image (kNotDrawnGlyph). An image goes out as raw output
// before the cells (SendImage); the writer then knows nothing of the
// cursor or the attributes, and the text cells count as not drawn, so they
// are written again over or beside it.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "frontends/terminal/GraphicsPicture.h"
#include "frontends/terminal/KittyImage.h"
#include "frontends/terminal/Palette.h"
#include "frontends/terminal/SixelImage.h"
#include "frontends/terminal/TerminalState.h"

namespace frontends::terminal {

namespace {

// The number of the graphics screen's image on a kitty terminal: one image,
// replaced as the picture changes.
constexpr uint32_t kKittyImageId = 1;
// Sixel display mode (DECSDM) on and off: while it is on, a sixel image is
// drawn at the screen's top-left corner and the screen does not scroll when
// the image reaches its bottom row, as a 25-row image does. Off is the
// terminals' default, and how the terminal is left.
constexpr std::string_view kSixelNoScroll = "\x1b[?80h";
constexpr std::string_view kSixelScroll = "\x1b[?80l";
// Ends a control string (an image) that an interrupted write left open, so
// what follows is read as controls again; outside a string it does nothing.
constexpr std::string_view kStringTerminator = "\x1b\\";

}  // namespace

std::string KittyDelete() { return "\x1b_Ga=d,d=I,i=" + std::to_string(kKittyImageId) + ",q=2\x1b\\"; }

// A graphics screen goes as an image where the terminal shows one: kitty's
// scales it to the cells itself; sixel needs the cells' pixel size, and
// without it (TIOCGWINSZ reporting none) braille stands in. A terminal of
// `width` x `height` cells stops drawing a sixel image at the band that
// reaches its last text row (xterm), and would scroll the screen for an
// image that goes on to it (others): the image covers the text rows down to
// the one before the terminal's last, all 25 on a taller terminal.
Look TerminalFrontend::State::ChooseLook(int width, int height, SixelPlace* place) const {
  if (!graphics) return Look::Text;
  if (kitty) return Look::Kitty;
  if (sixel) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0)
      place->cells = CellAreaPixels(ws.ws_xpixel, ws.ws_ypixel, ws.ws_col, ws.ws_row, kCols, kRows);
    place->top = (height - kRows) / 2;
    place->left = (width - kCols) / 2;
    place->rows = std::min(kRows, height - 1 - place->top);
    if (place->cells.width > 0 && place->cells.height > 0 && place->rows > 0) return Look::Sixel;
  }
  return Look::Braille;
}

// Sets the terminal's palette to the PC's colours, so that the text cells
// over an image show the image's own colours, or gives the terminal its
// own back. A signal that ends or stops the program gives it back too.
void TerminalFrontend::State::UsePcPalette(bool use) {
  if (use == paletteSet) return;
  paletteSet = use;
  writer.Raw(0, 0, use ? SetPcPalette() : ResetPalette());
  SetStopUndo((use ? ResetPalette() : std::string()) + std::string(mouse ? kMouseOff : ""));
}

namespace {

// The sixel string of `image` (the whole screen's picture) for `place`: its
// top rows, scaled to the cells' pixels. At the terminal's top-left corner
// sixel display mode draws it there without scrolling; elsewhere it is
// drawn at the cursor, and ends above the terminal's last row.
std::string SixelFor(const OwnedImage& image, const SixelPlace& place, int fontHeight, uint8_t background) {
  const int cellHeight = place.cells.height / kRows;
  OwnedImage top;
  top.width = image.width;
  top.height = std::min(image.height, place.rows * fontHeight);
  top.pixels.assign(image.pixels.begin(),
                    image.pixels.begin() + static_cast<long>(top.width) * static_cast<long>(top.height));
  OwnedImage scaled = ScaleKeepingLines(top.View(), place.cells.width, place.rows * cellHeight, background);
  if (place.top == 0 && place.left == 0)
    return std::string(kSixelNoScroll) + EncodeSixel(scaled.View()) + std::string(kSixelScroll);
  return std::string(kSixelScroll) + EncodeSixel(scaled.View());
}

}  // namespace

// Sends the image of the graphics screen when the terminal does not show it
// yet: after a full repaint, on coming from another look or place, and when
// the image has changed. The image is the picture with the text cells
// filled in their background, so it does not change while only text does.
// With the picture's change counter and the text cells as they were last
// time, it is not even made. The text cells the image covered are then
// drawn again.
void TerminalFrontend::State::SendImage(Look look, const SixelPlace& place,
                                        const std::array<TermCell, kRows * kCols>& next) {
  bool send = shown != look || !drawnValid || (look == Look::Sixel && place != sentPlace);
  if (!drawnValid) {
    writer.Clear();
    drawn.fill(kUnknownCell);
    drawnValid = true;
  }
  // Over a sixel image, a cell that held text shows the image again only
  // when the image is drawn again.
  for (size_t i = 0; i < next.size() && !send; ++i)
    send = next[i].glyph == kNotDrawnGlyph && drawn[i].glyph != kNotDrawnGlyph;
  if (!send && pictureVersion == sentVersion && textCells == sentCells) return;
  sentVersion = pictureVersion;
  sentCells = textCells;
  OwnedImage image = picture;
  FillTextCells(image, textCells, frame, fontHeight, twoColour);
  send = send || image.width != sent.width || image.height != sent.height || image.pixels != sent.pixels;
  if (!send) return;
  std::string bytes;
  if (look == Look::Kitty) {
    SetImageUndo(std::string(kStringTerminator) + KittyDelete());
    bytes = KittyDelete() +
            EncodeKitty(image.View(), KittyPlacement{kKittyImageId, kCols, kRows, -1});
  } else {
    SetImageUndo(std::string(kStringTerminator) + std::string(kSixelScroll) + ResetPalette());
    bytes = SixelFor(image, place, fontHeight, background);
  }
  writer.Raw(0, 0, bytes);
  for (size_t i = 0; i < next.size(); ++i) {
    if (textCells[i] != 0)
      drawn[i] = kUnknownCell;
    else if (next[i].glyph == kNotDrawnGlyph)
      drawn[i] = next[i];
  }
  sent = std::move(image);
  sentPlace = place;
}

}  // namespace frontends::terminal
