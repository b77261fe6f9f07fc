// xterm's SGR mouse reports as the terminal front-end reads them: the
// report reader fed the bytes after "ESC [ <", the keys a report gives on a
// screen that may stand in the middle of a larger terminal, and which
// terminals get the mouse switched on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontends/Frontend.h"
#include "frontends/terminal/KeyTranslate.h"
#include "pc/Keyboard.h"

namespace frontends::terminal {
namespace {

using Step = MouseReportReader::Step;

// Feeds `body` (the bytes after "ESC [ <") and returns the last step, with
// how many bytes were taken until it came.
struct Fed {
  Step step = Step::kMore;
  size_t taken = 0;
  MouseReport report;
};
Fed Feed(std::string_view body) {
  MouseReportReader reader;
  Fed out;
  for (char c : body) {
    ++out.taken;
    out.step = reader.Feed(static_cast<unsigned char>(c));
    if (out.step != Step::kMore) break;
  }
  out.report = reader.Report();
  return out;
}

TEST(MouseReportReader, ReadsPressesReleasesAndTheWheelAsXtermSendsThem) {
  const struct {
    const char* body;
    MouseReport report;
  } cases[] = {
      {"0;10;5M", {0, 10, 5, false}},         // left button pressed at column 10, row 5
      {"0;10;5m", {0, 10, 5, true}},          // and let go
      {"2;80;25M", {2, 80, 25, false}},       // the right button
      {"64;1;1M", {64, 1, 1, false}},         // the wheel away from the user
      {"65;200;60M", {65, 200, 60, false}},   // towards, in a large terminal
      {"16;3;4M", {16, 3, 4, false}},         // Ctrl with the left button
      {"32;7;7M", {32, 7, 7, false}},         // motion with the button held
      {"00012;00003;00004M", {12, 3, 4, false}},
  };
  for (const auto& c : cases) {
    const Fed fed = Feed(c.body);
    EXPECT_EQ(fed.step, Step::kDone) << c.body;
    EXPECT_EQ(fed.taken, std::string_view(c.body).size()) << c.body << ": done at its final byte";
    EXPECT_EQ(fed.report, c.report) << c.body;
  }
}

// A report cut anywhere asks for more, and nothing of it is taken for done.
TEST(MouseReportReader, EveryCutOfAReportAsksForMore) {
  const std::string body = "64;123;45M";
  for (size_t cut = 0; cut < body.size(); ++cut) {
    MouseReportReader reader;
    for (size_t i = 0; i < cut; ++i)
      EXPECT_EQ(reader.Feed(static_cast<unsigned char>(body[i])), Step::kMore) << "cut at " << cut;
  }
}

// What is no report breaks off where it stops being one.
TEST(MouseReportReader, AnythingElseBreaksWhereItStopsBeingAReport) {
  const struct {
    const char* body;
    size_t brokenAt;  // bytes taken when it broke
  } cases[] = {
      {";1;1M", 1},            // an empty field
      {"0;;1M", 3},
      {"0;1;M", 5},
      {"0;1M", 4},             // two fields
      {"0;1;2;3M", 6},         // four
      {"0;1;2\x1b[A", 6},      // an ESC: a key broke it off
      {"0;1;2~", 6},           // another final byte
      {"123456;1;1M", 6},      // a field longer than any terminal sends
      {"x", 1},
  };
  for (const auto& c : cases) {
    const Fed fed = Feed(c.body);
    EXPECT_EQ(fed.step, Step::kBroken) << c.body;
    EXPECT_EQ(fed.taken, c.brokenAt) << c.body;
  }
}

TEST(MouseKey, APressIsAClickOnTheScreenCellAndTheWheelIsUpAndDown) {
  const struct {
    MouseReport report;
    int originRow, originCol;  // the screen's top-left cell on the terminal, from 0
    std::string key;
    const char* what;
  } cases[] = {
      {{0, 10, 5, false}, 0, 0, ClickKey(5, 10), "a press on an 80 x 25 terminal"},
      {{0, 1, 1, false}, 0, 0, ClickKey(1, 1), "the top-left cell"},
      {{0, 80, 25, false}, 0, 0, ClickKey(25, 80), "the bottom-right cell"},
      {{0, 81, 25, false}, 0, 0, "", "right of the screen"},
      {{0, 80, 26, false}, 0, 0, "", "below it"},
      {{0, 11, 6, false}, 5, 10, ClickKey(1, 1), "a centred screen: its first cell"},
      {{0, 90, 30, false}, 5, 10, ClickKey(25, 80), "... and its last"},
      {{0, 10, 30, false}, 5, 10, "", "left of a centred screen"},
      {{0, 50, 5, false}, 5, 10, "", "above it"},
      {{8, 10, 5, false}, 0, 0, ClickKey(5, 10), "Alt held: still a click"},
      {{16 | 4, 10, 5, false}, 0, 0, ClickKey(5, 10), "Ctrl and Shift held"},
      {{0, 10, 5, true}, 0, 0, "", "the release"},
      {{1, 10, 5, false}, 0, 0, "", "the middle button"},
      {{2, 10, 5, false}, 0, 0, "", "the right button"},
      {{32, 10, 5, false}, 0, 0, "", "dragging"},
      {{35, 10, 5, false}, 0, 0, "", "moving with no button"},
      {{64, 10, 5, false}, 0, 0, pc::keys::kUp, "the wheel away"},
      {{65, 10, 5, false}, 0, 0, pc::keys::kDown, "the wheel towards"},
      {{65, 300, 100, false}, 5, 10, pc::keys::kDown, "the wheel off the screen still scrolls"},
      {{64 | 16, 1, 1, false}, 0, 0, pc::keys::kUp, "the wheel with Ctrl"},
      {{66, 10, 5, false}, 0, 0, "", "the wheel sideways"},
  };
  for (const auto& c : cases) EXPECT_EQ(MouseKey(c.report, c.originRow, c.originCol), c.key) << c.what;
}

TEST(ReportsMouse, XtermLikeTerminalsAndTheirEntriesButNotTheConsole) {
  const struct {
    const char* term;
    const char* kmous;
    const char* xm;
    bool on;
  } cases[] = {
      {"xterm-256color", "\x1b[<", "", true},
      {"xterm", "\x1b[M", "", true},
      {"tmux-256color", "\x1b[M", "", true},
      {"screen", "\x1b[M", "", true},
      {"screen.xterm-256color", "", "", true},
      {"rxvt-unicode-256color", "\x1b[M", "", true},
      {"foot", "\x1b[<", "", true},                     // by its mouse key
      {"mlterm", "", "\x1b[?1006;1000%?%p1%{1}%=%th%el%;", true},  // by its XM string
      {"linux", "\x1b[M", "", false},
      {"vt100", "", "", false},
      {"dumb-xterm", "", "", false},                    // xterm not at the start
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsMouse(c.term, c.kmous, c.xm), c.on) << c.term;
}

}  // namespace
}  // namespace frontends::terminal
