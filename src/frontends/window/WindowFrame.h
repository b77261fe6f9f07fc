// What the window shows: the machine's display as a picture of RGB pixels,
// and where that picture goes in a window of any size.
//
// The picture (ComposeFrame) is the display's (pc/TextRaster.h: the text
// screen's cells, blinking characters and the blinking cursor; a graphics
// screen pixel for pixel) in the PC's colours (pc/Palette.h), but for one
// thing: the 640 x 200 screen has every row twice (640 x 400), so the
// picture has the text screen's proportions as it had on the PC's monitor.
// Pixels are 0xRRGGBB.
//
// The placement (FitFrame): the largest whole multiple of the display area
// (640 x 400, the text screen's picture) that fits the window, centred, the
// rest of the window black (letterboxed), so the pixels stay square and
// sharp at every window size. Every picture takes that one factor, so the
// 640 x 350 picture is as wide as the text screen's in the same window and
// nothing jumps in size when the mode changes. Only a window smaller than
// the display area gets the picture shrunk to fit, aspect kept.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/Machine.h"
#include "pc/TextRaster.h"

namespace frontends::window {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row from the top-left corner
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

using pc::BlinkPhase;

// Draws the display of `mode` into `frame` (resized as the mode needs).
void ComposeFrame(pc::VideoMode mode, const pc::TextScreen& text, const pc::GraphicsScreen& graphics,
                  BlinkPhase blink, Frame& frame);

// The picture's place in the window, in window pixels.
struct Placement {
  int x = 0, y = 0;           // top-left corner
  int width = 0, height = 0;  // size
  int scale = 0;              // the whole factor, 0 when shrunk to fit
  bool operator==(const Placement&) const = default;
};

inline constexpr int kDisplayWidth = 640;
inline constexpr int kDisplayHeight = 400;

Placement FitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

}  // namespace frontends::window
