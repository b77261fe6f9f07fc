// A palette picture as a sixel image, for terminals that show sixel
// graphics.
//
// The image is sent pixel for pixel: scale it to the cells it should cover
// first (IndexedImage.h). What is sent:
//   ESC P 0;1;0 q        the sixel string; P2 = 1: pixels not drawn stay
//                        as they are (every pixel is drawn here anyway)
//   " 1;1;W;H            raster attributes: square pixels, the size
//   #n;2;r;g;b           a colour register per palette colour that occurs,
//                        register n for palette index n, in ascending
//                        order, r g b in percent (rounded)
//   then for each band of six pixel rows, top first: for each colour that
//   occurs in the band, ascending, "#n" and one sixel character per pixel
//   column (63 plus a bit per row of the band that has the colour, the top
//   row the lowest bit), with the blank ones at the end of the line left
//   out; "$" goes back to the band's start between colours and "-" down to
//   the next band between bands. A run of four or more equal characters is
//   sent as "!" count character.
//   ESC \                the end
#pragma once

#include <cstdint>
#include <string>

#include "frontends/terminal/IndexedImage.h"

namespace frontends::terminal {

// The sixel string for `image`, in the PC palette (pc/Palette.h). An empty
// image gives "".
std::string EncodeSixel(const IndexedImage& image);

// A colour channel (0-255) in the percent a colour register takes, rounded.
int SixelPercent(uint8_t v);
// The channel the terminal shows for that percent (rounded back to 0-255):
// 171 for the PC's 170, 84 for its 85.
uint8_t SixelShown(uint8_t v);

}  // namespace frontends::terminal
