// Screen pictures; see ScreenImage.h.
#include "frontends/headless/ScreenImage.h"

#include "pc/TextRaster.h"

namespace frontends::headless {

Image ScreenImage(const pc::Machine& machine) { return ScreenImage(machine.Mode(), machine.text, machine.graphics); }

Image ScreenImage(pc::VideoMode mode, const pc::TextScreen& text, const pc::GraphicsScreen& graphics) {
  pc::Picture picture;
  pc::RasterScreen(mode, text, graphics, pc::BlinkPhase{true, false}, picture);
  Image img;
  img.width = picture.width;
  img.height = picture.height;
  img.pixels.reserve(picture.pixels.size());
  for (uint8_t p : picture.pixels) img.pixels.push_back(pc::kPalette[p]);
  return img;
}

}  // namespace frontends::headless
