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

#include <string>
#include <string_view>
#include <utility>

#include "frontends/terminal/GraphicsPicture.h"
#include "frontends/terminal/KittyImage.h"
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
// without it (TIOCGWINSZ reporting none) braille stands in.
Look TerminalFrontend::State::ChooseLook(PixelSize* sixelArea) const {
  if (!graphics) return Look::Text;
  if (kitty) return Look::Kitty;
  if (sixel) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0)
      *sixelArea = CellAreaPixels(ws.ws_xpixel, ws.ws_ypixel, ws.ws_col, ws.ws_row, kCols, kRows);
    if (sixelArea->width > 0 && sixelArea->height > 0) return Look::Sixel;
  }
  return Look::Braille;
}

// Sends the image of the graphics screen when the terminal does not show it
// yet: after a full repaint, on coming from another look or size, and when
// the image has changed. The image is the picture with the text cells
// filled in their background, so it does not change while only text does.
// With the picture's change counter and the text cells as they were last
// time, it is not even made. The text cells the image covered are then
// drawn again.
void TerminalFrontend::State::SendImage(Look look, PixelSize sixelArea,
                                        const std::array<TermCell, kRows * kCols>& next) {
  bool send = shown != look || !drawnValid || (look == Look::Sixel && sixelArea != sentSize);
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
    SetImageUndo(std::string(kStringTerminator) + std::string(kSixelScroll));
    OwnedImage scaled = ScaleKeepingLines(image.View(), sixelArea.width, sixelArea.height, background);
    bytes = std::string(kSixelNoScroll) + EncodeSixel(scaled.View()) + std::string(kSixelScroll);
  }
  writer.Raw(0, 0, bytes);
  for (size_t i = 0; i < next.size(); ++i) {
    if (textCells[i] != 0)
      drawn[i] = kUnknownCell;
    else if (look == Look::Sixel)
      drawn[i] = next[i];
  }
  sent = std::move(image);
  sentSize = sixelArea;
}

}  // namespace frontends::terminal
