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

Placement FitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  Placement p;
  if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return p;
  // The factor is the display area's, for a picture of any mode.
  const int areaWidth = std::max(frameWidth, kDisplayWidth);
  const int areaHeight = std::max(frameHeight, kDisplayHeight);
  p.scale = std::min(windowWidth / areaWidth, windowHeight / areaHeight);
  if (p.scale >= 1) {
    p.width = frameWidth * p.scale;
    p.height = frameHeight * p.scale;
  } else if (static_cast<int64_t>(windowWidth) * areaHeight <= static_cast<int64_t>(windowHeight) * areaWidth) {
    // Narrower than the area's proportions: the width decides.
    p.width = std::max(1, static_cast<int>(static_cast<int64_t>(windowWidth) * frameWidth / areaWidth));
    p.height = std::max(1, static_cast<int>(static_cast<int64_t>(windowWidth) * frameHeight / areaWidth));
  } else {
    p.height = std::max(1, static_cast<int>(static_cast<int64_t>(windowHeight) * frameHeight / areaHeight));
    p.width = std::max(1, static_cast<int>(static_cast<int64_t>(windowHeight) * frameWidth / areaHeight));
  }
  p.x = (windowWidth - p.width) / 2;
  p.y = (windowHeight - p.height) / 2;
  return p;
}

}  // namespace frontends::window
