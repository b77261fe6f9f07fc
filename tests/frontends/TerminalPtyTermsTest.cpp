// Function keys as each terminal sends them, on a real pseudo-terminal
// (TerminalPty.h): the child runs with the terminal's TERM, and the parent
// types the bytes that terminal sends for each key.
#include <gtest/gtest.h>

#include "TerminalPty.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

struct TermKeys {
  const char* term;
  const char* bytes;     // what the terminal sends, key after key
  const char* expected;  // the PC key strings, as reported
};

class TerminalPtyTermsTest : public ::testing::TestWithParam<TermKeys> {};

TEST_P(TerminalPtyTermsTest, FunctionKeysAreReadInTheTerminalsNumbering) {
  const TermKeys& c = GetParam();
  if (!TerminfoHas(c.term)) GTEST_SKIP() << "no terminfo entry for " << c.term;
  PtyChild child;
  const char* term = c.term;
  ASSERT_TRUE(child.Start(25, 80, [term](int out) {
    setenv("TERM", term, 1);
    std::string error;
    auto terminal = TerminalFrontend::Open(&error);
    if (!terminal) {
      Report(out, "OPEN FAILED " + error);
      return 1;
    }
    Report(out, "READY");
    for (;;) {
      std::string key = terminal->NextKey();
      if (key == "q") break;
      Report(out, "KEY " + Codes(key));
    }
    terminal->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  child.Type(std::string(c.bytes) + "q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), std::string("READY\n") + c.expected) << c.term;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalPtyTermsTest,
    ::testing::Values(
        // The Linux console: F1, F4, F10, Shift-F1 (which F11 sends too),
        // Shift-F4, Shift-F9, Shift-F10.
        TermKeys{"linux", "\x1b[[A\x1b[[D\x1b[21~\x1b[23~\x1b[26~\x1b[33~\x1b[34~",
                 "KEY 0;59\nKEY 0;62\nKEY 0;68\nKEY 0;84\nKEY 0;87\nKEY 0;92\nKEY 0;93\n"},
        // rxvt: F1, Shift-F4, Shift-F9, Shift-F11, Ctrl-F1.
        TermKeys{"rxvt", "\x1b[11~\x1b[26~\x1b[33~\x1b[23$\x1b[11^",
                 "KEY 0;59\nKEY 0;87\nKEY 0;92\nKEY 0;135\nKEY 0;94\n"},
        // xterm: F1, F11, Shift-F4, Shift-F9, Ctrl-F5.
        TermKeys{"xterm-256color", "\x1bOP\x1b[23~\x1b[1;2S\x1b[20;2~\x1b[15;5~",
                 "KEY 0;59\nKEY 0;133\nKEY 0;87\nKEY 0;92\nKEY 0;98\n"}),
    [](const ::testing::TestParamInfo<TermKeys>& info) {
      std::string name = info.param.term;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

}  // namespace
}  // namespace frontends::terminal
