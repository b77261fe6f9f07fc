// The terminal front-end on a real pseudo-terminal (TerminalPty.h): keys,
// the screen as text, the notice, resizes, the start-up probe, and giving
// the terminal back.
#include <gtest/gtest.h>

#include "TerminalPty.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

TEST_F(TerminalPtyTest, KeysArriveAsPcKeyStrings) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) {
      Report(out, "OPEN FAILED " + error);
      return 1;
    }
    Report(out, "READY");
    for (;;) {
      std::string key = term->NextKey();
      Report(out, "KEY " + Codes(key));
      if (key == pc::keys::kEscape) break;
    }
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  child.Type(
      "\x1bOP"         // F1
      "\x1b[1;2S"      // Shift-F4 (KEY_F(16))
      "\x1b[20;2~"     // Shift-F9 (KEY_F(21))
      "\x1b[15;5~"     // Ctrl-F5 (KEY_F(29))
      "\x1b[1;3P"      // Alt-F1 (KEY_F(49))
      "\x1b[23~"       // F11
      "\x1bOA"         // Up
      "\x1b[Z"         // Shift-Tab
      "\x1b[1;5D"      // Ctrl-Left (extended name kLFT5)
      "\x7f"           // Backspace
      "\r"             // Enter
      "\xc3\xa9"       // é
      "\xe2\x82\xac"   // €, not in code page 437: dropped
      "a"              // stays lower case
      "\x1bx"          // Alt-X
      "\x1b[99;9z");   // a sequence nobody knows: dropped
  ASSERT_TRUE(child.WaitForReport("KEY 0;45")) << child.Reported();
  child.Type("\x1b");  // a lone Escape, told apart by the pause after it
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(),
            "READY\n"
            "KEY 0;59\nKEY 0;87\nKEY 0;92\nKEY 0;98\nKEY 0;104\nKEY 0;133\n"
            "KEY 0;72\nKEY 0;15\nKEY 0;115\nKEY 8\nKEY 13\nKEY 130\nKEY 97\n"
            "KEY 0;45\nKEY 27\n");
}

TEST_F(TerminalPtyTest, CloseGivesTheTerminalBackAndAllowsOneInstanceAtATime) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) {
      Report(out, "OPEN FAILED " + error);
      return 1;
    }
    std::string second;
    Report(out, TerminalFrontend::Open(&second) ? "SECOND OPENED" : "SECOND REFUSED");
    termios during{};
    tcgetattr(STDIN_FILENO, &during);
    Report(out, (during.c_lflag & ICANON) ? "DURING CANONICAL" : "DURING RAW");
    pc::Machine machine;
    machine.text.Print("HELLO");
    term->Present(machine);
    term->Close(false);
    term->Close(false);  // a second Close does nothing
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    const tcflag_t kLocal = ICANON | ECHO | ISIG;
    bool same = (before.c_lflag & kLocal) == (after.c_lflag & kLocal) &&
                (before.c_iflag & (ICRNL | IXON)) == (after.c_iflag & (ICRNL | IXON)) &&
                (before.c_oflag & OPOST) == (after.c_oflag & OPOST);
    Report(out, same ? "MODES RESTORED" : "MODES CHANGED");
    auto again = TerminalFrontend::Open(&error);
    Report(out, again ? "REOPENED" : "REOPEN FAILED " + error);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(),
            "SECOND REFUSED\nDURING RAW\nMODES RESTORED\nREOPENED\n");
  EXPECT_TRUE(LeftFullScreenAfterEntering(child.Output()));
  EXPECT_EQ(AfterLeaving(child.Output()).find("HELLO"), std::string::npos)
      << "without reprint nothing is printed after leaving";
}

TEST_F(TerminalPtyTest, ReprintLeavesTheLastScreenOnTheNormalTerminal) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Print("File Core.db1 Not Found");
    machine.text.LineBreak();
    machine.text.Print("File Index.db Not Found");
    term->Present(machine);
    term->Close(true);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  std::string after = AfterLeaving(child.Output());
  // The pty turns each "\n" into "\r\n".
  EXPECT_NE(after.find("File Core.db1 Not Found\r\nFile Index.db Not Found\r\n"),
            std::string::npos)
      << after;
}

TEST_F(TerminalPtyTest, PresentSendsOnlyTheCellsThatChanged) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Locate(3, 5);
    machine.text.Print("HELLO \xC9\xCD\xBB");
    term->Present(machine);
    Mark("<M1>");
    term->Present(machine);
    Mark("<M2>");
    machine.text.Locate(10, 20);
    machine.text.Print("X");
    term->Present(machine);
    Mark("<M3>");
    term->Close(false);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  const std::string& out = child.Output();
  size_t m1 = out.find("<M1>"), m2 = out.find("<M2>"), m3 = out.find("<M3>");
  ASSERT_NE(m1, std::string::npos);
  ASSERT_NE(m2, std::string::npos);
  ASSERT_NE(m3, std::string::npos);
  std::string first = out.substr(0, m1);
  EXPECT_NE(first.find("HELLO \u2554\u2550\u2557"), std::string::npos)
      << "the glyphs are sent as UTF-8";
  EXPECT_EQ(out.substr(m1 + 4, m2 - m1 - 4), "") << "an unchanged screen sends nothing";
  std::string third = out.substr(m2 + 4, m3 - m2 - 4);
  EXPECT_NE(third.find('X'), std::string::npos);
  EXPECT_EQ(third.find("HELLO"), std::string::npos);
  // A cursor move, the colours, the character and curses' attribute reset:
  // a few dozen bytes, where the whole screen is a few thousand.
  EXPECT_LT(third.size(), 80u) << "one changed cell is a short update: " << third;
}

TEST_F(TerminalPtyTest, ASmallTerminalShowsANoticeUntilItIsEnlarged) {
  PtyChild child;
  ASSERT_TRUE(child.Start(20, 60, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Locate(3, 5);
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("Please enlarge it.")) << child.Output();
  EXPECT_NE(child.Output().find("60 x 20."), std::string::npos) << "the size stays whole";
  EXPECT_EQ(child.Output().find("HELLO"), std::string::npos);
  size_t before = child.Output().size();
  child.Resize(25, 80);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("HELLO", before)) << child.Output().substr(before);
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
}

// curses reads the keys but must never draw: after a resize it would, on
// its next key read, paint its own blank picture over the screen.
TEST_F(TerminalPtyTest, AfterAResizeOnlyTheFrontEndDraws) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Locate(3, 5);
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    Report(out, "KEY " + Codes(term->NextKey()));
    Mark("<END>");
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  size_t before = child.Output().size();
  child.Resize(30, 100);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("HELLO", before)) << "repainted after the resize";
  size_t repainted = child.Output().find("HELLO", before);
  child.Type("a");
  ASSERT_TRUE(child.WaitForReport("KEY 97")) << child.Reported();
  child.Type("b");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 97\nKEY 98\n");
  size_t end = child.Output().find("<END>");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(child.Output().substr(repainted, end - repainted).find("\x1b[2J"), std::string::npos)
      << "nothing cleared the screen after the repaint";
}

// How the parent, playing the terminal, answers the image requests.
struct ProbeCase {
  const char* name;
  const char* answer;  // sent once the first screen is up; "" sends nothing
  bool images;
};

class TerminalPtyProbeTest : public TerminalPtyTest,
                             public ::testing::WithParamInterface<ProbeCase> {};

// The requests go out with the first screen, and the answers are read when
// the program first asks for a key or the capabilities: the parent answers
// only after it has seen the first screen, so a front-end that waited for
// the answers before drawing would have given up on them. A key typed before
// the answers and one after them both arrive.
TEST_P(TerminalPtyProbeTest, TheFirstScreenComesBeforeTheAnswersAndTypedKeysSurvive) {
  const ProbeCase& c = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    Report(out, "KEY " + Codes(term->NextKey()));
    Report(out, "KEY " + Codes(term->NextKey()));
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput("HELLO")) << child.Output();
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest)) << "the requests are sent";
  std::string answer = c.answer;
  // The answer in two writes, cut inside its first sequence.
  child.Type("\x1bOP" + answer.substr(0, answer.size() / 3));  // F1, then the answer
  usleep(20000);
  child.Type(answer.substr(answer.size() / 3) + "b");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), std::string("IMAGES ") + (c.images ? "1" : "0") + "\nKEY 0;59\nKEY 98\n")
      << c.name;
  EXPECT_EQ(child.Output().find("62;4"), std::string::npos) << "the answer is not echoed";
  EXPECT_EQ(child.Output().find(";OK"), std::string::npos) << "the answer is not echoed";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalPtyProbeTest,
    ::testing::Values(ProbeCase{"Sixel", "\x1b[?62;4;22c\x1b[1;1R", true},
                      ProbeCase{"NoSixel", "\x1b[?62;22c\x1b[1;1R", false},
                      ProbeCase{"Kitty", "\x1b_Gi=7301;OK\x1b\\\x1b[?62;22c\x1b[1;1R", true},
                      ProbeCase{"KittyRefuses", "\x1b_Gi=7301;ENOTSUPPORTED:no\x1b\\\x1b[?62;22c\x1b[1;1R",
                                false},
                      ProbeCase{"PositionOnly", "\x1b[1;1R", false},
                      ProbeCase{"Nothing", "", false}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(TerminalPtyTest, AMultiplexerIsNotAsked) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    term->Close(false);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 0\n");
  EXPECT_EQ(child.Output().find("\x1b[6n"), std::string::npos);
  EXPECT_EQ(child.Output().find("a=q"), std::string::npos) << "nor is kitty's question put";
}

// An answer of the terminal that comes too late for the start-up probe
// (kitty's, say, over a slow link) arrives among the keys: the application
// program command is dropped whole, with nothing of it taken as a key, and
// one broken off by a key sequence leaves the key.
TEST_F(TerminalPtyTest, ALateAnswerStringIsNoKeys) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    for (;;) {
      std::string key = term->NextKey();
      Report(out, "KEY " + Codes(key));
      if (key == "q") break;
    }
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type("\x1b[1;1R");  // no kitty, no attributes
  ASSERT_TRUE(child.WaitForReport("IMAGES 0")) << child.Reported();
  child.Type("a\x1b_Gi=7301;OK\x1b\\b\x1b_Gi=7301;ENOTSUPPORTED:x\x1b\\c\x1b_Gq=1\x1bOPd\x1b_Gq\x1bxq");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 0\nKEY 97\nKEY 98\nKEY 99\nKEY 0;59\nKEY 100\nKEY 0;45\nKEY 113\n")
      << "a, b, c, F1 after the broken string, d, Alt-X after another, q";
}

// Keys typed while the notice shows would act on a screen nobody sees: they
// are dropped, each with the bell, and the first key after the terminal is
// large enough again is the first the program gets.
TEST_F(TerminalPtyTest, KeysTypedWhileTheNoticeShowsAreDropped) {
  PtyChild child;
  ASSERT_TRUE(child.Start(20, 60, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Locate(3, 5);
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    Report(out, std::string("READY AGAIN ") + (term->KeyReady() ? "1" : "0"));
    Report(out, "KEY " + Codes(term->NextKey()));
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput("Please enlarge it.")) << child.Output();
  size_t before = child.Output().size();
  child.Type("x\x1bOP\r");  // x, F1, Enter
  long deadline = NowMs() + kLimitMs;
  while (std::count(child.Output().begin() + static_cast<long>(before), child.Output().end(), '\a') < 3 &&
         NowMs() < deadline)
    child.WaitForOutput("\a", child.Output().size());
  ASSERT_EQ(std::count(child.Output().begin() + static_cast<long>(before), child.Output().end(), '\a'), 3)
      << "a bell for each dropped key";
  before = child.Output().size();
  child.Resize(25, 80);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("HELLO", before)) << child.Output().substr(before);
  child.Type("q");
  ASSERT_TRUE(child.WaitForReport("KEY 113")) << child.Reported();
  // The program has looked for a key before the terminal shrinks again, so
  // the key typed during the notice below cannot be the one it saw.
  ASSERT_TRUE(child.WaitForReport("READY AGAIN 0")) << child.Reported();
  // The shrink comes while the program waits: a key read ahead before it
  // (none here) would be kept, the ones typed during it are not.
  before = child.Output().size();
  child.Resize(20, 60);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("Please enlarge it.", before));
  child.Type("y");
  ASSERT_TRUE(child.WaitForOutput("\a", before));
  before = child.Output().size();
  child.Resize(25, 80);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("HELLO", before));
  child.Type("z");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\nREADY AGAIN 0\nKEY 122\n");
}

TEST_F(TerminalPtyTest, OnlyLowTonesRingTheBell) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Mark("<M1>");
    term->Tone({2000, 0.3});  // the key click
    Mark("<M2>");
    term->Tone({200, 1});  // the error buzz
    Mark("<M3>");
    term->Close(false);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  const std::string& out = child.Output();
  size_t m1 = out.find("<M1>"), m2 = out.find("<M2>"), m3 = out.find("<M3>");
  ASSERT_TRUE(m1 != std::string::npos && m2 != std::string::npos && m3 != std::string::npos);
  EXPECT_EQ(out.substr(m1, m2 - m1).find('\a'), std::string::npos);
  EXPECT_NE(out.substr(m2, m3 - m2).find('\a'), std::string::npos);
}

// The adapter the program sees follows the terminal's colours alone: a
// terminal that answers the device-attributes request with sixel graphics
// is drawn differently (ShowsImages), but is the same EGA display.
TEST_F(TerminalPtyTest, TheAdapterIsEgaInColourAndTextOnlyInMonochrome) {
  const struct {
    const char* term;
    bool answersSixel;
    const char* adapter;
  } cases[] = {
      {"xterm-256color", false, "ADAPTER EGA"},
      {"xterm-256color", true, "ADAPTER EGA"},
      {"xterm-mono", false, "ADAPTER MONO"},
      {"xterm-mono", true, "ADAPTER MONO"},
  };
  for (const auto& c : cases) {
    if (!TerminfoHas(c.term)) continue;
    PtyChild child;
    const char* term = c.term;
    ASSERT_TRUE(child.Start(25, 80, [term](int out) {
      setenv("TERM", term, 1);
      std::string error;
      auto terminal = TerminalFrontend::Open(&error);
      if (!terminal) return 1;
      Adapter a = terminal->Caps().adapter;
      bool images = terminal->ShowsImages();
      terminal->Close(false);
      Report(out, a == Adapter::kEga ? "ADAPTER EGA" : a == Adapter::kCga ? "ADAPTER CGA" : "ADAPTER MONO");
      Report(out, images ? "IMAGES 1" : "IMAGES 0");
      return 0;
    }));
    if (c.answersSixel) {
      ASSERT_TRUE(child.WaitForOutput("\x1b[c")) << c.term;
      child.Type("\x1b[?62;4;22c\x1b[1;1R");
    }
    ASSERT_NE(child.Finish(), -1) << c.term;
    // The answer was heard: it changes how graphics are drawn, not the adapter.
    EXPECT_EQ(child.Reported(), std::string(c.adapter) + "\nIMAGES " + (c.answersSixel ? "1" : "0") + "\n")
        << c.term << " sixel " << c.answersSixel;
  }
}

// How the child ends while the front-end is open.
enum class Ending { kTermSignal, kHangUp, kCrash, kTerminate };

class TerminalPtyEndingTest : public TerminalPtyTest,
                              public ::testing::WithParamInterface<Ending> {};

TEST_P(TerminalPtyEndingTest, TheTerminalIsRestoredWhenTheProgramDies) {
  Ending ending = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [ending](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, "READY");
    if (ending == Ending::kCrash) raise(SIGSEGV);
    if (ending == Ending::kTerminate) std::terminate();
    term->NextKey();  // the parent sends the signal meanwhile
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  if (ending == Ending::kTermSignal) kill(child.Pid(), SIGTERM);
  if (ending == Ending::kHangUp) kill(child.Pid(), SIGHUP);
  int status = child.Finish();
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  int expected = ending == Ending::kTermSignal ? SIGTERM
                 : ending == Ending::kHangUp  ? SIGHUP
                 : ending == Ending::kCrash   ? SIGSEGV
                                              : SIGABRT;
  EXPECT_EQ(WTERMSIG(status), expected);
  const std::string& out = child.Output();
  EXPECT_TRUE(LeftFullScreenAfterEntering(out));
  size_t hidden = out.rfind("\x1b[?25l");
  ASSERT_NE(hidden, std::string::npos) << "the cursor was hidden while the screen was up";
  EXPECT_NE(out.find("\x1b[?25h", hidden), std::string::npos) << "the cursor is shown again";
  termios modes{};
  ASSERT_TRUE(child.Modes(&modes));
  EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO)) << "line mode and echo are back";
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalPtyEndingTest,
                         ::testing::Values(Ending::kTermSignal, Ending::kHangUp, Ending::kCrash,
                                           Ending::kTerminate));

TEST(TerminalOpenTest, WithoutATerminalOpenExplainsAndReturnsNothing) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    Report(pipeFds[1], term ? "OPENED" : error);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string reported;
  char buf[256];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) reported.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  waitpid(pid, nullptr, 0);
  EXPECT_NE(reported.find("needs a terminal"), std::string::npos) << reported;
}

}  // namespace
}  // namespace frontends::terminal
