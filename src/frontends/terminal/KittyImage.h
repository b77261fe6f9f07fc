// A palette picture in kitty's graphics protocol.
//
// The pixels go as 24-bit RGB (f=24) in the PC palette, compressed with
// zlib (o=z: a screen's 672,000 bytes become a few thousand) and
// base64-encoded, in APC strings "ESC _ G keys ; payload ESC \". One base64
// text is cut into chunks of 4096 characters (the last shorter): the first
// chunk carries the keys, a=T (send and show at the cursor), f=24, o=z,
// s=width, v=height, then,
// where given, i=id, c=columns and r=rows (the terminal scales the image to
// that many cells) and z=layer (below zero: under the text, so text printed
// on the graphics screen stays terminal text over it), and always q=2 (no
// answer: it would arrive as typed keys) and C=1 (the cursor stays where it
// is); when more chunks follow it ends in m=1. Each later chunk has only
// m=1, or m=0 for the last, and q=2 again (some versions of kitty answered
// the later chunks of an image whose first chunk had it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontends/terminal/IndexedImage.h"

namespace frontends::terminal {

struct KittyPlacement {
  uint32_t id = 0;  // the image's number, so it can be replaced; 0: none
  int columns = 0;  // cells to cover across; 0: one pixel per pixel
  int rows = 0;     // cells to cover down; 0: one pixel per pixel
  int z = 0;        // the layer; negative: under the text
};

// The kitty strings that send and show `image`. An empty image gives "".
std::string EncodeKitty(const IndexedImage& image, const KittyPlacement& placement = {});

// Standard base64 (RFC 4648), with "=" padding.
std::string Base64(std::string_view bytes);

// `bytes` compressed as a zlib stream (RFC 1950), as o=z has it.
std::string Deflate(std::string_view bytes);

}  // namespace frontends::terminal
