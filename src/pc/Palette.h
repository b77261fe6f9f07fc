// The PC's sixteen colours as red, green and blue: the palette every picture
// of the display is drawn in (the scripted mode's PNG files, the window, the
// terminal's images).
//
// These are the colour adapters' default palette (the EGA's, which the VGA
// keeps): the base eight at two thirds of full strength, brown with its
// green halved, and the bright eight with a third added to every channel.
// The display's pixels and cells hold palette indices 0-15 (TextRaster.h
// turns a screen into them); only a front-end looks them up here.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},    // black, blue, green, cyan
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},  // red, magenta, brown, grey
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},   // the bright eight
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// A colour as one number, 0xRRGGBB.
constexpr uint32_t PackedRgb(Rgb c) {
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace pc
