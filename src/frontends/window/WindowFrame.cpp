// The window's picture and its placement; see WindowFrame.h.
#include "frontends/window/WindowFrame.h"

#include <algorithm>
#include <array>

#include "pc/Palette.h"

namespace frontends::window {

namespace {

// The palette as the window's pixels, 0xRRGGBB.
constexpr std::array<uint32_t, 16> kPacked = [] {
  std::array<uint32_t, 16> packed{};
  for (size_t i = 0; i < packed.size(); ++i) packed[i] = pc::PackedRgb(pc::kPalette[i]);
  return packed;
}();

}  // namespace

void ComposeFrame(pc::VideoMode mode, const pc::TextScreen& text, const pc::GraphicsScreen& graphics,
                  BlinkPhase blink, Frame& frame) {
  pc::Picture picture;
  pc::RasterScreen(mode, text, graphics, blink, picture);
  // The 640 x 200 screen's rows are doubled.
  const int repeat = pc::DrawsGraphics(mode, graphics) && graphics.Colours() == 2 ? 2 : 1;
  frame.width = picture.width;
  frame.height = picture.height * repeat;
  frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  const uint8_t* in = picture.pixels.data();
  uint32_t* out = frame.pixels.data();
  for (int y = 0; y < picture.height; ++y, in += picture.width) {
    for (int x = 0; x < picture.width; ++x) out[x] = kPacked[in[x]];
    if (repeat == 2) std::copy(out, out + frame.width, out + frame.width);
    out += static_cast<size_t>(frame.width) * static_cast<size_t>(repeat);
  }
}

Placement FitFrame(int windowWidth, int windowHeight) {
  Placement p;
  if (windowWidth <= 0 || windowHeight <= 0) return p;
  // The width decides where the window is narrower than 4:3, else the height.
  if (static_cast<int64_t>(windowWidth) * kAspectHeight <= static_cast<int64_t>(windowHeight) * kAspectWidth) {
    p.width = windowWidth;
    p.height = static_cast<int>(static_cast<int64_t>(windowWidth) * kAspectHeight / kAspectWidth);
  } else {
    p.height = windowHeight;
    p.width = static_cast<int>(static_cast<int64_t>(windowHeight) * kAspectWidth / kAspectHeight);
  }
  p.width = std::max(1, p.width);
  p.height = std::max(1, p.height);
  p.x = (windowWidth - p.width) / 2;
  p.y = (windowHeight - p.height) / 2;
  return p;
}

std::optional<ScreenCell> CellAt(const Placement& placement, int x, int y) {
  const Placement& p = placement;
  if (p.width <= 0 || p.height <= 0 || x < p.x || y < p.y || x >= p.x + p.width || y >= p.y + p.height)
    return std::nullopt;
  const int64_t dx = x - p.x, dy = y - p.y;
  return ScreenCell{static_cast<int>(dy * pc::TextScreen::kRows / p.height) + 1,
                    static_cast<int>(dx * pc::TextScreen::kCols / p.width) + 1};
}

}  // namespace frontends::window
