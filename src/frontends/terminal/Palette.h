// The PC's 16 text colours on a curses terminal.
//
// The PC numbers its colours blue-green-red from bit 0 (1 blue, 4 red); ANSI
// and curses number them red-green-blue (1 red, 4 blue), so the base eight
// are reordered. The bright forms 8-15 are the curses colour plus 8 when the
// terminal has at least 16 colours; with only 8 the foreground is shown bold,
// which most terminals draw bright. On a terminal without colour a non-black
// background is shown in reverse video and a bright foreground bold.
//
// Where the terminal lets its palette be set (OSC 4, xterm's and most
// others'), its sixteen ANSI colours can be made the PC's own, so that text
// over an image has the image's colours; OSC 104 gives the terminal its own
// back.
#pragma once

#include <string>

namespace frontends::terminal {

// What one PC colour pair becomes on the terminal.
struct CursesPen {
  int fg = -1;           // curses colour of the foreground; -1 without colour
  int bg = -1;           // curses colour of the background; -1 without colour
  bool bold = false;     // brightness shown as bold
  bool reverse = false;  // background shown by reverse video (no colour)

  bool operator==(const CursesPen&) const = default;
};

// The curses colour number of PC colour 0-7 (taken modulo 8).
int CursesBaseColour(int pcColour);

// The pen for PC foreground 0-15 on PC background 0-7 on a terminal with
// `colours` colours (curses' COLORS; below 8 counts as no colour).
CursesPen PenFor(int pcFg, int pcBg, int colours);

// The ANSI colour (0-15) that PC colour 0-15 is shown in: the curses base
// colour, plus 8 for the bright ones (a 16-colour terminal's own, and the
// colour an 8-colour terminal draws its bold text in).
int AnsiColourOf(int pcColour);

// "OSC 4 ; n ; rgb:rr/gg/bb ... ST": every ANSI colour 0-15 set to the PC
// colour shown in it (pc/Palette.h) as a sixel image shows it, its channels
// through percent (SixelImage.h), so text and image match exactly.
std::string SetPcPalette();
// "OSC 104 ST": the terminal's own palette back.
std::string ResetPalette();

}  // namespace frontends::terminal
