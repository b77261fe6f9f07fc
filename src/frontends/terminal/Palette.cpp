// The PC's 16 text colours on a curses terminal (see Palette.h).
#include "frontends/terminal/Palette.h"

#include <array>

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

}  // namespace frontends::terminal
