// The PC's text colours as curses colours and attributes.
#include <gtest/gtest.h>

#include "frontends/terminal/Palette.h"
// Last: curses' colour names for the expectations.
#include "frontends/terminal/CursesApi.h"

namespace frontends::terminal {
namespace {

TEST(TerminalPaletteTest, BaseColoursAreReorderedFromPcToCursesNumbering) {
  const int expected[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                           COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesBaseColour(pc), expected[pc % 8]) << pc;
}

TEST(TerminalPaletteTest, PensForEachKindOfTerminal) {
  struct Case {
    int fg, bg, colours;
    CursesPen expected;
  };
  const Case cases[] = {
      // 16 or more colours: bright colours are the upper eight.
      {2, 0, 256, {COLOR_GREEN, COLOR_BLACK, false, false}},
      {12, 0, 256, {COLOR_RED + 8, COLOR_BLACK, false, false}},
      {15, 1, 16, {COLOR_WHITE + 8, COLOR_BLUE, false, false}},
      {8, 7, 16, {COLOR_BLACK + 8, COLOR_WHITE, false, false}},
      {0, 7, 256, {COLOR_BLACK, COLOR_WHITE, false, false}},
      {7, 9, 16, {COLOR_WHITE, COLOR_BLUE, false, false}},  // backgrounds are 0-7
      // 8 colours: bright as bold.
      {12, 0, 8, {COLOR_RED, COLOR_BLACK, true, false}},
      {14, 4, 8, {COLOR_YELLOW, COLOR_RED, true, false}},
      {6, 0, 8, {COLOR_YELLOW, COLOR_BLACK, false, false}},
      // No colour: reverse video for a lit background, bold for bright.
      {0, 7, 0, {-1, -1, false, true}},
      {15, 0, 2, {-1, -1, true, false}},
      {2, 0, 0, {-1, -1, false, false}},
  };
  for (const Case& c : cases) {
    CursesPen pen = PenFor(c.fg, c.bg, c.colours);
    EXPECT_EQ(pen, c.expected) << "fg " << c.fg << " bg " << c.bg << " on " << c.colours
                               << " colours: got fg " << pen.fg << " bg " << pen.bg
                               << " bold " << pen.bold << " reverse " << pen.reverse;
  }
}

}  // namespace
}  // namespace frontends::terminal
