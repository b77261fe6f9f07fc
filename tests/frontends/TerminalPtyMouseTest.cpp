// The mouse and the terminal's late answers on a real pseudo-terminal
// (TerminalPty.h): the SGR mouse mode switched on and off again, reports
// as keys however their bytes were cut, the centred screen's cells, and the
// probe's answers that come too late turning into no key.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "TerminalPty.h"
#include "frontends/terminal/ImageProbe.h"
#include "frontends/terminal/KeyTranslate.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

// A pause longer than the Escape delay (25 ms), shorter than the gap a cut
// sequence may have (100 ms).
constexpr useconds_t kCutPauseUs = 50000;

// Opens the front-end, presents a blank screen, reports READY and then
// every key until "q".
int KeysUntilQ(int out) {
  std::string error;
  auto term = TerminalFrontend::Open(&error);
  if (!term) {
    Report(out, "OPEN FAILED " + error);
    return 1;
  }
  pc::Machine machine;
  term->Present(machine);
  Report(out, "READY");
  for (;;) {
    const std::string key = term->NextKey();
    Report(out, "KEY " + Codes(key));
    if (key == "q") break;
  }
  term->Close(false);
  return 0;
}

std::string ClickCodes(int row, int col) { return "KEY " + Codes(ClickKey(row, col)) + "\n"; }

// The whole round on an 80 x 25 terminal: the mode goes on at the start and
// off at the end; a left press is a click on its cell and its release
// nothing; the wheel is Up and Down; the other buttons are nothing. A
// report cut in the middle, or after its "ESC [", or even after its ESC,
// gives its key once its rest comes, and never a byte of it as a key; one
// broken off by a key leaves the key.
TEST_F(TerminalPtyTest, MouseReportsBecomeClicksAndWheelKeysHoweverTheyAreCut) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, KeysUntilQ));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type("\x1b[1;1R");  // the probe answered: no answer is owed
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_NE(child.Output().find(kMouseOn), std::string::npos) << "the SGR mouse mode is switched on";
  child.Type("\x1b[<0;10;5M\x1b[<0;10;5m");  // press and release at column 10, row 5
  child.Type("\x1b[<64;3;3M\x1b[<65;3;3M");  // the wheel
  child.Type("\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<32;4;4M");  // the right button, dragging
  child.Type("a");
  ASSERT_TRUE(child.WaitForReport("KEY 97")) << child.Reported();
  child.Type("\x1b[<0;2");  // cut in the middle of a field
  usleep(kCutPauseUs);
  child.Type("0;7M");
  child.Type("\x1b[");  // cut after its CSI
  usleep(kCutPauseUs);
  child.Type("<0;80;25M");
  child.Type("\x1b[<0;1");  // broken off by F1
  usleep(kCutPauseUs);
  child.Type("\x1bOP");
  child.Type("b");
  ASSERT_TRUE(child.WaitForReport("KEY 98")) << child.Reported();
  child.Type("\x1b");  // cut after its ESC: that goes as Escape, the rest is no key
  usleep(kCutPauseUs);
  child.Type("[<0;1;1M");
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\n" + ClickCodes(5, 10) + "KEY 0;72\nKEY 0;80\nKEY 97\n" +
                                  ClickCodes(7, 20) + ClickCodes(25, 80) + "KEY 0;59\nKEY 98\nKEY 27\n" +
                                  ClickCodes(1, 1) + "KEY 113\n");
  const std::string& out = child.Output();
  const size_t off = out.rfind(kMouseOff);
  ASSERT_NE(off, std::string::npos) << "switched off at the end";
  EXPECT_GT(off, out.rfind(kMouseOn));
}

// In a larger terminal the screen stands in the middle: the terminal's
// cells are mapped back to the screen's, and a press beside the screen is
// nothing.
TEST_F(TerminalPtyTest, APressOnALargerTerminalIsMappedToTheCentredScreen) {
  PtyChild child;
  ASSERT_TRUE(child.Start(31, 100, KeysUntilQ));  // the screen from row 4, column 11
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  child.Type("\x1b[<0;11;4M");    // its first cell
  child.Type("\x1b[<0;90;28M");   // its last
  child.Type("\x1b[<0;10;10M");   // left of it
  child.Type("\x1b[<0;50;29M");   // below it
  child.Type("\x1b[<0;50;16M");   // row 13, column 40
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\n" + ClickCodes(1, 1) + ClickCodes(25, 80) + ClickCodes(13, 40) + "KEY 113\n");
}

// A signal that ends the program switches the mouse off with the rest of
// what gives the terminal back.
TEST_F(TerminalPtyTest, AnEndingSignalSwitchesTheMouseOff) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, KeysUntilQ));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  const size_t before = child.Output().size();
  kill(child.Pid(), SIGTERM);
  child.Finish();
  EXPECT_NE(child.Output().find(kMouseOff, before), std::string::npos);
}

// The Linux console's mouse belongs to its copy and paste: the mode is
// never switched on there.
TEST_F(TerminalPtyTest, TheLinuxConsoleGetsNoMouseMode) {
  if (!TerminfoHas("linux")) GTEST_SKIP() << "no terminfo entry for linux";
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    setenv("TERM", "linux", 1);
    return KeysUntilQ(out);
  }));
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "READY\nKEY 113\n");
  EXPECT_EQ(child.Output().find("\x1b[?1000h"), std::string::npos);
  EXPECT_EQ(child.Output().find("\x1b[?1000l"), std::string::npos);
}

// The terminal answers the start-up probe only after its wait is over (a
// slow link): kitty's answer, the device attributes and the position report
// come among the keys, cut on their way, the report even after its ESC,
// and none of their bytes is a key. Once the report is in, an Escape is
// told at once again.
TEST_F(TerminalPtyTest, ProbeAnswersThatComeLateAreNoKeys) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    for (;;) {
      const std::string key = term->NextKey();
      Report(out, "KEY " + Codes(key));
      if (key == "q") break;
    }
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  ASSERT_TRUE(child.WaitForReport("IMAGES 0")) << child.Reported();  // nothing came in time
  child.Type("a\x1b_Gi=7301;OK");
  usleep(kCutPauseUs);
  child.Type("\x1b\\\x1b[?62;");
  usleep(kCutPauseUs);
  child.Type("4;22c\x1b");
  usleep(kCutPauseUs);
  child.Type("[24;80R");
  child.Type("b");
  ASSERT_TRUE(child.WaitForReport("KEY 98")) << child.Reported();
  child.Type("\x1b");
  ASSERT_TRUE(child.WaitForReport("KEY 27")) << child.Reported();
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 0\nKEY 97\nKEY 98\nKEY 27\nKEY 113\n");
}

// The probe's wait ends in the middle of an answer: the part read is handed
// back to the key reader, which drops it with the rest that comes later.
TEST_F(TerminalPtyTest, AnAnswerCutByTheEndOfTheProbesWaitIsNoKeys) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    for (;;) {
      const std::string key = term->NextKey();
      Report(out, "KEY " + Codes(key));
      if (key == "q") break;
    }
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type("x\x1b[?62;4");  // in time, but the answer is not finished
  ASSERT_TRUE(child.WaitForReport("IMAGES 0")) << child.Reported();
  child.Type(";22c\x1b[24;80Ry");
  child.Type("q");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 0\nKEY 120\nKEY 121\nKEY 113\n");
}

}  // namespace
}  // namespace frontends::terminal
