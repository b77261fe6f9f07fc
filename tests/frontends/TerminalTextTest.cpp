// Text the terminal front-end shows outside the PC screen, and how it tells
// which terminals show images.
#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/ImageProbe.h"
#include "frontends/terminal/ScreenText.h"
#include "pc/TextScreen.h"

namespace frontends::terminal {
namespace {

TEST(TerminalTextTest, ReprintKeepsTheMessagesAndDropsTrailingBlanks) {
  pc::TextScreen screen;
  screen.Print("File Core.db1 Not Found");
  screen.LineBreak();
  screen.Print("File Index.db Not Found");
  EXPECT_EQ(ReprintText(screen), "File Core.db1 Not Found\nFile Index.db Not Found\n");
}

TEST(TerminalTextTest, ReprintKeepsEmptyRowsAboveTextAndShowsGlyphsAsUtf8) {
  pc::TextScreen screen;
  screen.Locate(3, 5);
  screen.Print("\xC9\xCD\xBB");  // ╔═╗
  screen.Locate(4, 1);
  screen.Print("x\xFF\xFF");  // 255 shows blank and counts as trailing
  EXPECT_EQ(ReprintText(screen), "\n\n    \u2554\u2550\u2557\nx\n");
}

TEST(TerminalTextTest, ReprintOfABlankScreenIsEmpty) {
  pc::TextScreen screen;
  screen.Locate(25, 80);
  screen.Print(" ");
  EXPECT_EQ(ReprintText(screen), "");
}

TEST(TerminalTextTest, TooSmallNoticeNamesTheSizeAndFitsTheWidth) {
  const std::string full =
      "Corvane needs a terminal of at least 80 x 25; this one is 60 x 20. Please enlarge it.";
  struct Case {
    int width;
    size_t lines;
  };
  for (Case c : {Case{200, 1}, Case{60, 2}, Case{30, 3}}) {
    std::vector<std::string> lines = TooSmallLines(c.width, 20);
    ASSERT_EQ(lines.size(), c.lines) << "width " << c.width;
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<size_t>(c.width)) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, full.substr(0, 58) + std::to_string(c.width) + full.substr(60))
        << "width " << c.width;
  }
}

// Lines break between words only, and never inside a size: "60 x" at the
// end of one line and "20." at the start of the next would read badly.
TEST(TerminalTextTest, TooSmallNoticeKeepsWordsAndSizesWhole) {
  const std::vector<std::string> words = {"Corvane", "needs",  "a",    "terminal", "of",
                                          "at",      "least",  "80 x 25;", "this", "one",
                                          "is",      "W x 20.", "Please", "enlarge",  "it."};
  for (int width = 10; width <= 79; ++width) {
    std::vector<std::string> lines = TooSmallLines(width, 20);
    std::vector<std::string> expected = words;
    expected[11] = std::to_string(width) + " x 20.";
    // Each line is the next few words of the list, one blank apart.
    size_t next = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<size_t>(width)) << line;
      std::string words;
      while (next < expected.size() && words.size() < line.size())
        words += (words.empty() ? "" : " ") + expected[next++];
      EXPECT_EQ(words, line) << "width " << width << ": a line of whole words";
    }
    EXPECT_EQ(next, expected.size()) << "width " << width << ": every word shown";
  }
}

// Where the program has the window, the notice names it as the other way.
TEST(TerminalTextTest, TooSmallNoticeOffersTheWindowWhereThereIsOne) {
  struct Case {
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {200, {"Corvane needs a terminal of at least 80 x 25; this one is 200 x 20. Please enlarge it, or run "
             "corvane --ui=window."}},
      {80, {"Corvane needs a terminal of at least 80 x 25; this one is 80 x 20. Please",
            "enlarge it, or run corvane --ui=window."}},
      {20, {"Corvane needs a", "terminal of at least", "80 x 25; this one is", "20 x 20. Please",
            "enlarge it, or run", "corvane --ui=window."}},
  };
  for (const Case& c : cases) EXPECT_EQ(TooSmallLines(c.width, 20, true), c.lines) << "width " << c.width;
}

TEST(TerminalTextTest, TooSmallNoticeCutsWordsWiderThanTheTerminal) {
  std::vector<std::string> lines = TooSmallLines(4, 3);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Corv");
  EXPECT_EQ(lines[1], "ane");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 4u) << line;
}

TEST(TerminalTextTest, DeviceAttributesWithFourMeanSixel) {
  struct Case {
    const char* reply;
    bool sixel;
  };
  const Case cases[] = {
      {"\x1b[?62;4;22c", true},
      {"\x1b[?4c", true},
      {"typed\x1b[?63;1;4c", true},  // text typed ahead is skipped
      {"\x1b[?1;2c", false},         // tmux, plain xterm
      {"\x1b[?64;1;2;6;9;15;18;21;22c", false},
      {"\x1b[?62;42c", false},       // 42 is not 4
      {"\x1b[?62;4", false},         // no end
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Da1ReportsSixel(c.reply), c.sixel) << c.reply + 1;
}

TEST(TerminalTextTest, MultiplexersAreKnownFromTheEnvironment) {
  EXPECT_TRUE(InsideMultiplexer("tmux-256color", false));
  EXPECT_TRUE(InsideMultiplexer("screen.xterm-256color", false));
  EXPECT_TRUE(InsideMultiplexer("xterm-256color", true));
  EXPECT_FALSE(InsideMultiplexer("xterm-256color", false));
}

}  // namespace
}  // namespace frontends::terminal
