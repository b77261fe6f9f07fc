// The text screen model: printing, wrapping, tabs, scrolling, colours.
#include "pc/TextScreen.h"

#include <gtest/gtest.h>

namespace {

using pc::TextScreen;

TEST(TextScreen, PrintWritesInCurrentColoursAndAdvances) {
  TextScreen s;
  s.SetColor(14, 1);
  s.Locate(3, 10);
  s.Print("AB");
  EXPECT_EQ(s.At(3, 10).ch, 'A');
  EXPECT_EQ(s.At(3, 11).ch, 'B');
  EXPECT_EQ(s.At(3, 11).fg, 14);
  EXPECT_EQ(s.At(3, 11).bg, 1);
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorCol(), 12);
}

TEST(TextScreen, ForegroundAbove15Blinks) {
  TextScreen s;
  s.SetColor(16 + 3, 9);
  s.Print("X");
  EXPECT_TRUE(s.At(1, 1).blink);
  EXPECT_EQ(s.At(1, 1).fg, 3);
  EXPECT_EQ(s.At(1, 1).bg, 1);
}

TEST(TextScreen, TextEndingInTheLastCellOfRow25DoesNotScroll) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 71);
  s.Print("0123456789");
  EXPECT_EQ(s.TextAt(1, 1, 3), "top");
  EXPECT_EQ(s.TextAt(25, 71, 10), "0123456789");
}

TEST(TextScreen, LineBreakOnRow25ScrollsUpOneRow) {
  TextScreen s;
  s.Locate(2, 1);
  s.Print("second");
  s.Locate(25, 1);
  s.Print("last");
  s.LineBreak();
  EXPECT_EQ(s.TextAt(1, 1, 6), "second");
  EXPECT_EQ(s.TextAt(24, 1, 4), "last");
  EXPECT_EQ(s.TextAt(25, 1, 4), "    ");
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreen, PrintingPastColumn80WrapsToTheNextRow) {
  TextScreen s;
  s.Locate(4, 79);
  s.Print("abc");
  EXPECT_EQ(s.TextAt(4, 79, 2), "ab");
  EXPECT_EQ(s.At(5, 1).ch, 'c');
}

TEST(TextScreen, TabToColumnPrintsBlanksInCurrentColours) {
  TextScreen s;
  s.Locate(6, 1);
  s.Print("xxxxxxxxxx");
  s.SetColor(7, 4);
  s.Locate(6, 3);
  s.TabTo(8);
  EXPECT_EQ(s.TextAt(6, 1, 10), "xx     xxx");
  EXPECT_EQ(s.At(6, 5).bg, 4);
  EXPECT_EQ(s.CursorCol(), 8);
}

TEST(TextScreen, TabToAColumnAlreadyPassedGoesToTheNextRow) {
  TextScreen s;
  s.Locate(6, 20);
  s.TabTo(5);
  EXPECT_EQ(s.CursorRow(), 7);
  EXPECT_EQ(s.CursorCol(), 5);
}

TEST(TextScreen, ClearUsesCurrentColoursAndHomesTheCursor) {
  TextScreen s;
  s.SetColor(2, 3);
  s.Locate(10, 10);
  s.Clear();
  EXPECT_EQ(s.At(25, 80).bg, 3);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

}  // namespace
