// What the terminal front-end shows of a graphics screen, worked out from the
// machine alone: the picture in palette colours, its background, and which
// text cells are shown as terminal text.
//
// Text cells. In a graphics mode every character printed is also drawn into
// the pixels over its whole cell (TextShadow.h), and the program may draw
// over it afterwards, or clear the pixels under it without printing (a
// viewport cleared, a picture drawn across a label). The pixels are what the
// PC shows, so a cell counts as text exactly when its pixels are still the
// glyph of its character in its colours, as printing left them, and are not
// all the picture's background (such a cell shows nothing either way, and on
// an image terminal text written there would only cover the image). A label
// printed over a drawing is text; a line drawn through a label afterwards
// turns that cell back into picture, and a label whose pixels were cleared
// is not shown at all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frontends/terminal/IndexedImage.h"
#include "pc/Font.h"
#include "pc/GraphicsScreen.h"
#include "pc/TextScreen.h"

namespace frontends::terminal {

// The screen's pixels as palette indices (pc::RasterGraphics): the
// sixteen-colour screen as it stores them, the two-colour screen as 0
// (dark) and 15 (lit).
OwnedImage PictureOf(const pc::GraphicsScreen& screen);

// The colour most pixels have; on a tie the lower index. 0 for an empty
// picture.
uint8_t PictureBackground(const IndexedImage& picture);

// The palette index that printing gives a cell's lit and unlit pixels:
// on the two-colour screen 15 and 0 whatever the colours, else the cell's
// foreground and background.
uint8_t TextInk(const pc::Cell& cell, bool twoColour);
uint8_t TextPaper(const pc::Cell& cell, bool twoColour);

// The cells (80 x 25, row by row, non-zero for text) of `text` shown as
// text over `picture`, whose cells are font.height pixels tall (see the top
// of the file). `background` is the picture's (PictureBackground).
std::vector<uint8_t> TextCells(const pc::TextScreen& text, const IndexedImage& picture,
                               const pc::Font& font, bool twoColour, uint8_t background);

// Fills each text cell of `picture` with the cell's unlit colour: the image
// an image terminal is sent, under or beside the terminal's own text, so the
// glyph is not shown twice.
void FillTextCells(OwnedImage& picture, std::span<const uint8_t> textCells,
                   const pc::TextScreen& text, int fontHeight, bool twoColour);

}  // namespace frontends::terminal
