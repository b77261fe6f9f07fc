// Suspending and continuing the program on a real pseudo-terminal
// (TerminalPty.h): curses repaints its own, blank, picture of the screen
// when the program continues, so the front-end must draw its screen again
// by itself, without waiting for a key.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include "TerminalPty.h"
#include "TerminalScreenModel.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

// The child is stopped and continued while it waits for a key (the job
// control of a shell sends SIGTSTP first; a session leader on its own pty
// ignores that, so SIGSTOP stands in). The screen comes back in full after
// a clear, with no key typed; and the key typed afterwards is the first the
// program gets.
TEST_F(TerminalPtyTest, AfterAStopAndContinueTheScreenIsDrawnAgain) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Locate(3, 5);
    machine.text.Print("HELLO");
    machine.text.Locate(25, 70);
    machine.text.Print("BOTTOM");
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("BOTTOM"));
  const size_t before = child.Output().size();
  kill(child.Pid(), SIGSTOP);
  kill(child.Pid(), SIGCONT);
  ASSERT_TRUE(child.WaitForOutput("BOTTOM", before)) << child.Output().substr(before);
  const std::string again = child.Output().substr(before);
  const size_t cleared = again.find("\x1b[2J");
  ASSERT_NE(cleared, std::string::npos) << "the screen is cleared and drawn in full";
  EXPECT_NE(again.find("HELLO", cleared), std::string::npos);
  EXPECT_EQ(child.Reported(), "READY\n") << "no key came meanwhile";
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
}

// Suspended on a graphics screen of a sixel terminal (SIGTSTP, whose stop a
// session leader's terminal refuses, so the handlers run and come straight
// back): the terminal's own palette is given back before curses leaves
// full-screen mode, and once back the PC's palette and the image are sent
// again, with the text over it.
TEST_F(TerminalPtyTest, SuspendingGivesThePaletteBackAndTheImageComesBackAfter) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    if (!term->ShowsImages()) return 2;
    pc::Machine machine;
    DrawPicture(machine, pc::VideoMode::Graphics640x350);
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    term->Close(false);
    return 0;
  }));
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ws.ws_xpixel = 640;
  ws.ws_ypixel = 350;
  ASSERT_TRUE(child.WaitForOutput("\x1b[c\x1b[6n"));
  ASSERT_EQ(ioctl(child.Master(), TIOCSWINSZ, &ws), 0);
  child.Type("\x1b[?62;4;22c\x1b[1;1R");
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("TITLE"));
  const size_t before = child.Output().size();
  kill(child.Pid(), SIGTSTP);
  ASSERT_TRUE(child.WaitForOutput("TITLE", before)) << child.Output().substr(before);
  termios back{};
  ASSERT_TRUE(child.Modes(&back));
  EXPECT_EQ(back.c_iflag & IXON, 0u) << "flow control is off again once back";
  const std::string again = child.Output().substr(before);
  const size_t reset = again.find("\x1b]104\x1b\\");
  const size_t left = again.find("\x1b[?1049l");
  ASSERT_NE(reset, std::string::npos) << "the terminal's palette given back";
  ASSERT_NE(left, std::string::npos) << "curses left full-screen mode";
  EXPECT_LT(reset, left);
  const size_t palette = again.find("\x1b]4;0;rgb:", left);
  ASSERT_NE(palette, std::string::npos) << "the PC's palette again";
  EXPECT_NE(again.find("\x1bP", palette), std::string::npos) << "and the image";
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
}

}  // namespace
}  // namespace frontends::terminal
