// Suspending and continuing the program on a real pseudo-terminal
// (TerminalPty.h): curses repaints its own, blank, picture of the screen
// when the program continues, so the front-end must draw its screen again
// by itself, without waiting for a key.
#include <gtest/gtest.h>

#include "TerminalPty.h"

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

}  // namespace
}  // namespace frontends::terminal
