// The terminal given back however the program ends (TerminalPty.h): every
// signal whose default ends the program, sent while the screen is up, while
// the front-end is starting, and while the terminal takes no output; the
// quit key (Ctrl-\) and Ctrl-S typed as a user would; and SIGPIPE ignored
// around a write.
#include <gtest/gtest.h>

#include <sstream>

#include "TerminalPty.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

// The modes the shell needs back: line mode, echo, signals from the keys,
// flow control, and the newline translations.
std::string ShellModeFaults(const termios& modes) {
  std::string faults;
  auto need = [&faults](bool on, const char* name) {
    if (!on) faults += std::string(" -") + name;
  };
  need(modes.c_lflag & ICANON, "icanon");
  need(modes.c_lflag & ECHO, "echo");
  need(modes.c_lflag & ISIG, "isig");
  need(modes.c_iflag & IXON, "ixon");
  need(modes.c_iflag & ICRNL, "icrnl");
  need(modes.c_oflag & OPOST, "opost");
  return faults;
}

// What the child showed is undone at its end: full-screen mode left after
// it was entered, the cursor shown again after it was hidden.
void ExpectScreenGivenBack(const std::string& out) {
  EXPECT_TRUE(LeftFullScreenAfterEntering(out)) << "the alternate screen is left";
  size_t hidden = out.rfind("\x1b[?25l");
  ASSERT_NE(hidden, std::string::npos) << "the cursor was hidden while the screen was up";
  EXPECT_NE(out.find("\x1b[?25h", hidden), std::string::npos) << "the cursor is shown again";
}

// The child: the front-end open with a screen up, waiting for a key.
int ScreenUpThenWait(int out) {
  std::string error;
  auto term = TerminalFrontend::Open(&error);
  if (!term) return 1;
  pc::Machine machine;
  machine.text.Print("HELLO");
  term->Present(machine);
  Report(out, "READY");
  for (;;) term->NextKey();
}

std::string SignalName(int sig) {
  if (sig == SIGRTMIN) return "SIGRTMIN";
  if (sig == SIGRTMAX) return "SIGRTMAX";
  if (sig > SIGRTMIN && sig < SIGRTMAX) return "SIGRTMIN" + std::to_string(sig - SIGRTMIN);
  const char* abbrev = sigabbrev_np(sig);
  return abbrev == nullptr ? std::to_string(sig) : std::string("SIG") + abbrev;
}

// Every signal whose default action ends the program (signal(7)), sent with
// kill while the screen is up: the program ends by that same signal (the
// shell's status 128 + its number) with the terminal given back.
class TerminalPtyKillTest : public TerminalPtyTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalPtyKillTest, EndsByTheSignalWithTheTerminalGivenBack) {
  const int sig = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, ScreenUpThenWait));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  kill(child.Pid(), sig);
  int status = child.Finish();
  ASSERT_NE(status, -1) << SignalName(sig) << " did not end the program";
  ASSERT_TRUE(WIFSIGNALED(status)) << SignalName(sig) << ": exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), sig) << SignalName(sig);
  ExpectScreenGivenBack(child.Output());
  termios modes{};
  ASSERT_TRUE(child.Modes(&modes));
  EXPECT_EQ(ShellModeFaults(modes), "") << SignalName(sig);
}

std::vector<int> EndingSignals() {
  std::vector<int> sigs{SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                        SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT,
                        SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGABRT};
  sigs.push_back(SIGRTMIN);
  sigs.push_back(SIGRTMIN + 1);
  sigs.push_back(SIGRTMAX);
  return sigs;
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalPtyKillTest, ::testing::ValuesIn(EndingSignals()),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// A signal that was ignored when the program started (as under nohup)
// stays ignored: the program goes on, and ends as usual.
TEST_F(TerminalPtyTest, ASignalIgnoredAtTheStartStaysIgnored) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    signal(SIGHUP, SIG_IGN);
    signal(SIGUSR1, SIG_IGN);
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, "READY");
    std::string key = term->NextKey();
    term->Close(false);
    Report(out, "KEY " + Codes(key));
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  kill(child.Pid(), SIGHUP);
  kill(child.Pid(), SIGUSR1);
  child.Type("q");
  int status = child.Finish();
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
}

// Ctrl-\ typed: the terminal's quit signal ends the program as kill does,
// with the terminal given back.
TEST_F(TerminalPtyTest, CtrlBackslashEndsTheProgramWithTheTerminalGivenBack) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, ScreenUpThenWait));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  child.Type("\x1c");
  int status = child.Finish();
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGQUIT);
  ExpectScreenGivenBack(child.Output());
  termios modes{};
  ASSERT_TRUE(child.Modes(&modes));
  EXPECT_EQ(ShellModeFaults(modes), "");
}

// Ctrl-S is a key like any other: flow control is off while the program
// runs, so the output goes on after it and the keys after it arrive; Close
// turns flow control back on.
TEST_F(TerminalPtyTest, CtrlSIsAKeyAndStopsNothing) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    Report(out, "READY");
    for (int n = 0;; ++n) {
      std::string key = term->NextKey();
      Report(out, "KEY " + Codes(key));
      machine.text.Print(("AFTER-" + std::to_string(n) + " ").c_str());
      term->Present(machine);
      if (key == pc::keys::kEscape) break;
    }
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  termios running{};
  ASSERT_TRUE(child.Modes(&running));
  EXPECT_EQ(running.c_iflag & IXON, 0u) << "flow control is off while the program runs";
  child.Type("\x13");  // Ctrl-S
  ASSERT_TRUE(child.WaitForOutput("AFTER-0")) << "the output stopped after Ctrl-S";
  child.Type("a\x11");  // a, Ctrl-Q
  ASSERT_TRUE(child.WaitForOutput("AFTER-2"));
  child.Type("\x1b");
  int status = child.Finish();
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(child.Reported(), "READY\nKEY 19\nKEY 97\nKEY 17\nKEY 27\n");
  termios after{};
  ASSERT_TRUE(child.Modes(&after));
  EXPECT_EQ(ShellModeFaults(after), "");
}

// A terminal that takes no more output (nobody reads it: a frozen or
// stopped terminal) cannot hold the ending handlers: each of these signals
// still ends the program, and the modes are set back.
class TerminalPtyStuckTest : public TerminalPtyTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalPtyStuckTest, TheSignalEndsTheProgramWhileItsOutputIsStuck) {
  const int sig = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    for (int n = 0;; ++n) {  // whole screens, until the terminal takes no more
      machine.text.Locate(1, 1);
      machine.text.Print(std::string(pc::TextScreen::kRows * pc::TextScreen::kCols - 1, static_cast<char>('A' + n % 2)));
      term->Present(machine);
      Report(out, "DRAWN " + std::to_string(n));
    }
  }));
  // Nothing the child writes to the terminal is read from here on; once its
  // reports stop, it waits for room that does not come.
  ASSERT_GE(child.ReportsUntilQuiet(500), 1u) << child.Reported();
  kill(child.Pid(), sig);
  int status = child.WaitUnread();
  ASSERT_NE(status, -1) << SignalName(sig) << " did not end a program whose output was stuck";
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), sig);
  termios modes{};
  ASSERT_TRUE(child.Modes(&modes));
  EXPECT_EQ(ShellModeFaults(modes), "") << SignalName(sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalPtyStuckTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// SIGINT at any moment of the start-up, from before the front-end changes
// the terminal to after it has drawn: the program ends by SIGINT (status
// 130) and the terminal is left in the shell's modes. The moments are
// spread over the time an Open takes here, measured first.
TEST_F(TerminalPtyTest, AnInterruptDuringTheStartLeavesTheTerminalCooked) {
  long openUs = 0;
  {
    PtyChild child;
    ASSERT_TRUE(child.Start(25, 80, [](int out) {
      timespec a{}, b{};
      clock_gettime(CLOCK_MONOTONIC, &a);
      std::string error;
      auto term = TerminalFrontend::Open(&error);
      clock_gettime(CLOCK_MONOTONIC, &b);
      if (!term) return 1;
      term->Close(false);
      Report(out, "US " + std::to_string((b.tv_sec - a.tv_sec) * 1000000L + (b.tv_nsec - a.tv_nsec) / 1000));
      return 0;
    }));
    ASSERT_NE(child.Finish(), -1);
    std::istringstream in(child.Reported());
    std::string word;
    ASSERT_TRUE(in >> word >> openUs) << child.Reported();
  }
  constexpr int kRuns = 40;
  std::string faults;
  for (int run = 0; run < kRuns; ++run) {
    PtyChild child;
    ASSERT_TRUE(child.Start(25, 80, [](int out) {
      Report(out, "OPENING");
      std::string error;
      auto term = TerminalFrontend::Open(&error);
      if (!term) return 1;
      for (;;) term->NextKey();
    }));
    ASSERT_TRUE(child.WaitForReport("OPENING"));
    usleep(static_cast<useconds_t>(openUs * 3 / 2 * run / kRuns));
    kill(child.Pid(), SIGINT);
    int status = child.Finish();
    termios modes{};
    ASSERT_TRUE(child.Modes(&modes));
    std::string fault;
    if (status == -1)
      fault = " not ended";
    else if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGINT)
      fault = WIFEXITED(status) ? " exit " + std::to_string(WEXITSTATUS(status)) : " " + SignalName(WTERMSIG(status));
    fault += ShellModeFaults(modes);
    if (!fault.empty()) faults += "run " + std::to_string(run) + ":" + fault + "\n";
  }
  EXPECT_EQ(faults, "") << "Open takes about " << openUs << " us here";
}

// SIGPIPE ignored around a write, as the output sinks do: a pipe whose
// reader has gone is an error of the write, and the program goes on. A
// write to it with the handler back ends the program by SIGPIPE, with the
// terminal given back.
TEST_F(TerminalPtyTest, SigpipeIgnoredAroundAWriteIsAnErrorAndOtherwiseEnds) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Print("HELLO");
    term->Present(machine);
    int fds[2];
    if (pipe(fds) != 0) return 2;
    close(fds[0]);
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    ssize_t n = write(fds[1], "x", 1);
    Report(out, n < 0 && errno == EPIPE ? "EPIPE" : "WRITTEN");
    sigaction(SIGPIPE, &old, nullptr);
    if (write(fds[1], "x", 1) >= 0 || errno == EPIPE) Report(out, "LIVED");
    return 0;
  }));
  int status = child.Finish();
  ASSERT_NE(status, -1);
  EXPECT_EQ(child.Reported(), "EPIPE\n");
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  ExpectScreenGivenBack(child.Output());
  termios modes{};
  ASSERT_TRUE(child.Modes(&modes));
  EXPECT_EQ(ShellModeFaults(modes), "");
}

}  // namespace
}  // namespace frontends::terminal
