// Terminals of other sizes than 80 x 25 on a real pseudo-terminal
// (TerminalPty.h): one too small is asked to grow first and shows the
// notice only when it does not; a larger one gets the screen in its middle.
#include <gtest/gtest.h>

#include "TerminalPty.h"
#include "TerminalScreenModel.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

// The window operations "CSI 8 ; rows ; columns t" in `out`.
int ResizeRequests(const std::string& out) {
  int n = 0;
  for (size_t at = out.find("\x1b[8;"); at != std::string::npos; at = out.find("\x1b[8;", at + 1)) {
    size_t end = at + 4;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end < out.size() && out[end] == 't') ++n;
  }
  return n;
}

// The child opens the front-end, presents HELLO at (3, 5) and BOTTOM at
// (25, 70), then reports a key.
int HelloChild(int out, bool windowOffered) {
  std::string error;
  TerminalOptions options;
  options.windowOffered = windowOffered;
  auto term = TerminalFrontend::Open(&error, options);
  if (!term) return 1;
  pc::Machine machine;
  machine.text.Locate(3, 5);
  machine.text.Print("HELLO");
  machine.text.Locate(25, 70);
  machine.text.Print("BOTTOM");
  machine.text.Locate(12, 40);
  machine.text.ShowCursor(true);
  term->Present(machine);
  Mark("<SHOWN>");
  Report(out, "READY");
  Report(out, "KEY " + Codes(term->NextKey()));
  term->Close(false);
  return 0;
}

// An 80 x 24 terminal (xterm's own default size) that does what it is
// asked: the screen comes at once, and no notice ever shows.
TEST_F(TerminalPtyTest, AShortTerminalIsAskedToGrowAndTheScreenComesWithoutTheNotice) {
  PtyChild child;
  ASSERT_TRUE(child.Start(24, 80, [](int out) { return HelloChild(out, true); }));
  ASSERT_TRUE(child.WaitForOutput("\x1b[8;25;80t")) << child.Output();
  child.Resize(25, 80);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("BOTTOM")) << child.Output();
  EXPECT_EQ(child.Output().find("needs a terminal"), std::string::npos) << "no notice";
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
  EXPECT_EQ(ResizeRequests(child.Output()), 1) << "asked once";
}

// A terminal that stays as it is: after the request, the notice names the
// size it has, the size it needs, and the window; each short side is asked
// for, the other kept.
TEST_F(TerminalPtyTest, ATerminalThatDoesNotGrowGetsTheNoticeWithBothSizesAndTheWindow) {
  const struct {
    int rows, cols;
    const char* request;
    const char* size;
  } cases[] = {
      {24, 80, "\x1b[8;25;80t", "80 x 24."},
      {20, 120, "\x1b[8;25;120t", "120 x 20."},
      {30, 60, "\x1b[8;30;80t", "60 x 30."},
  };
  for (const auto& c : cases) {
    PtyChild child;
    ASSERT_TRUE(child.Start(c.rows, c.cols, [](int out) { return HelloChild(out, true); }));
    ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
    ASSERT_TRUE(child.WaitForOutput("--ui=window.")) << child.Output();
    const std::string& out = child.Output();
    const size_t asked = out.find(c.request);
    EXPECT_NE(asked, std::string::npos) << c.request;
    const size_t notice = out.find("Corvane needs a terminal of at least 80 x 25;");
    ASSERT_NE(notice, std::string::npos) << out;
    EXPECT_LT(asked, notice) << "asked before the notice";
    EXPECT_NE(out.find(c.size, notice), std::string::npos) << c.size;
    EXPECT_NE(out.find("or run corvane", notice), std::string::npos);
    EXPECT_EQ(out.find("HELLO"), std::string::npos);
    child.Resize(25, 80);
    kill(child.Pid(), SIGWINCH);
    ASSERT_TRUE(child.WaitForOutput("BOTTOM")) << "the screen once the terminal is large enough";
    child.Type("q");
    ASSERT_NE(child.Finish(), -1);
  }
}

// Without the window in the program, the notice does not offer it.
TEST_F(TerminalPtyTest, TheNoticeOffersTheWindowOnlyWhereTheProgramHasIt) {
  PtyChild child;
  ASSERT_TRUE(child.Start(24, 80, [](int out) { return HelloChild(out, false); }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("enlarge it.")) << child.Output();
  EXPECT_EQ(child.Output().find("--ui=window"), std::string::npos);
  EXPECT_EQ(child.Output().find("or run"), std::string::npos);
  kill(child.Pid(), SIGTERM);
  child.Finish();
}

// Larger terminals: the 80 x 25 screen in the middle, the cursor with it,
// and no request to change the size.
TEST_F(TerminalPtyTest, ALargerTerminalGetsTheScreenInItsMiddle) {
  const struct {
    int rows, cols, top, left;  // the screen's top-left cell, from 0
  } cases[] = {{30, 100, 2, 10}, {25, 81, 0, 0}, {26, 120, 0, 20}, {50, 80, 12, 0}};
  for (const auto& c : cases) {
    PtyChild child;
    ASSERT_TRUE(child.Start(c.rows, c.cols, [](int out) { return HelloChild(out, false); }));
    ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
    ASSERT_TRUE(child.WaitForOutput("BOTTOM"));
    child.Type("q");
    ASSERT_NE(child.Finish(), -1);
    ScreenModel screen(c.rows, c.cols);
    screen.Play(Between(child.Output(), nullptr, "<SHOWN>"));
    EXPECT_EQ(screen.Text(c.top + 3, c.left + 5, 5), "HELLO") << c.rows << " x " << c.cols;
    EXPECT_EQ(screen.Text(c.top + 25, c.left + 70, 6), "BOTTOM") << c.rows << " x " << c.cols;
    EXPECT_EQ(screen.CursorRow(), c.top + 12);
    EXPECT_EQ(screen.CursorCol(), c.left + 40);
    if (c.left > 0) {
      EXPECT_EQ(screen.At(c.top + 3, c.left).glyph, U' ') << "the margin is blank";
    }
    EXPECT_EQ(ResizeRequests(child.Output()), 0) << "no request to resize";
  }
}

}  // namespace
}  // namespace frontends::terminal
