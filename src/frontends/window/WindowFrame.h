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
// The placement (FitFrame): every picture fills the same 4:3 rectangle, the
// shape of the PC's monitor, as large as the window allows and centred, the
// rest of the window black. The text screen (640 x 400) and the graphics
// screens (640 x 350, and 640 x 200 with its rows doubled) all filled the
// whole monitor, so each is stretched to it: the text screen's pixels
// become a fifth taller than wide, the 640 x 350 screen's more so, as they
// were on the monitor; nothing moves or changes size when the mode does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/Frontend.h"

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
  bool operator==(const Placement&) const = default;
};

// The shape every picture is shown in: 4 wide to 3 high.
inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

// The largest 4:3 rectangle in a window of that size (in its pixels),
// centred; empty for an empty window.
Placement FitFrame(int windowWidth, int windowHeight);

// The text cell under a point of the window (in the same pixels as the
// placement): every screen fills the placement, so the 80 x 25 cells
// divide it evenly whatever the mode. Nothing for a point on the black
// around it.
std::optional<ScreenCell> CellAt(const Placement& placement, int x, int y);

}  // namespace frontends::window
