// The PC's 16 text colours on a curses terminal (see Palette.h).
#include "frontends/terminal/Palette.h"

#include <array>
#include <cstdio>

#include "frontends/terminal/SixelImage.h"
#include "pc/Palette.h"

namespace frontends::terminal {

int CursesBaseColour(int pcColour) {
  // PC: black blue green cyan red magenta brown grey
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  static constexpr std::array<int, 8> kCurses{0, 4, 2, 6, 1, 5, 3, 7};
  return kCurses[pcColour & 7];
}

CursesPen PenFor(int pcFg, int pcBg, int colours) {
  CursesPen pen;
  bool bright = (pcFg & 8) != 0;
  if (colours < 8) {
    pen.bold = bright;
    pen.reverse = (pcBg & 7) != 0;
    return pen;
  }
  pen.fg = CursesBaseColour(pcFg);
  pen.bg = CursesBaseColour(pcBg);
  if (bright) {
    if (colours >= 16)
      pen.fg += 8;
    else
      pen.bold = true;
  }
  return pen;
}

int AnsiColourOf(int pcColour) { return CursesBaseColour(pcColour) + ((pcColour & 8) != 0 ? 8 : 0); }

std::string SetPcPalette() {
  std::string out = "\x1b]4";
  for (int colour = 0; colour < 16; ++colour) {
    const pc::Rgb& c = pc::kPalette[static_cast<size_t>(colour)];
    char entry[32];
    std::snprintf(entry, sizeof entry, ";%d;rgb:%02x/%02x/%02x", AnsiColourOf(colour), SixelShown(c.r),
                  SixelShown(c.g), SixelShown(c.b));
    out += entry;
  }
  return out + "\x1b\\";
}

std::string ResetPalette() { return "\x1b]104\x1b\\"; }

}  // namespace frontends::terminal
