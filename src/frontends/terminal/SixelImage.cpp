// A palette picture as a sixel image (see SixelImage.h).
#include "frontends/terminal/SixelImage.h"

#include <array>
#include <vector>

#include "pc/Palette.h"

namespace frontends::terminal {

namespace {

// Appends `count` copies of sixel character `ch`, as a repeat when shorter.
void AppendRun(std::string& out, char ch, int count) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += ch;
  } else {
    out.append(static_cast<size_t>(count), ch);
  }
}

}  // namespace

int SixelPercent(uint8_t v) { return (v * 100 + 127) / 255; }

uint8_t SixelShown(uint8_t v) { return static_cast<uint8_t>((SixelPercent(v) * 255 + 50) / 100); }

std::string EncodeSixel(const IndexedImage& image) {
  if (image.width < 1 || image.height < 1) return {};
  std::array<bool, 16> used{};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) used[image.At(x, y)] = true;

  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(image.width) + ";" +
                    std::to_string(image.height);
  for (int c = 0; c < 16; ++c) {
    if (!used[static_cast<size_t>(c)]) continue;
    const pc::Rgb& rgb = pc::kPalette[static_cast<size_t>(c)];
    out += "#" + std::to_string(c) + ";2;" + std::to_string(SixelPercent(rgb.r)) + ";" +
           std::to_string(SixelPercent(rgb.g)) + ";" + std::to_string(SixelPercent(rgb.b));
  }

  std::vector<char> line(static_cast<size_t>(image.width));
  for (int top = 0; top < image.height; top += 6) {
    if (top > 0) out += '-';
    bool firstColour = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[static_cast<size_t>(c)]) continue;
      int last = -1;  // the last column with a pixel of this colour
      for (int x = 0; x < image.width; ++x) {
        int bits = 0;
        for (int k = 0; k < 6 && top + k < image.height; ++k)
          if (image.At(x, top + k) == c) bits |= 1 << k;
        line[static_cast<size_t>(x)] = static_cast<char>(63 + bits);
        if (bits != 0) last = x;
      }
      if (last < 0) continue;
      if (!firstColour) out += '$';
      firstColour = false;
      out += "#" + std::to_string(c);
      for (int x = 0; x <= last;) {
        int run = 1;
        while (x + run <= last && line[static_cast<size_t>(x + run)] == line[static_cast<size_t>(x)])
          ++run;
        AppendRun(out, line[static_cast<size_t>(x)], run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace frontends::terminal
