// The output menu as the user drives it: the confirmation, stopping a job,
// the printer destinations and their failures, the form feed, one record,
// and the graphics scopes (the output files: OutputFileTest.cpp).
#include "outputmenu/OutputMenu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/MaterialSelection.h"
#include "corelist/CoreListFixture.h"
#include "output/Formats.h"
#include "OutputMenuFixture.h"
#include "OutputTestSupport.h"
#include "state/Resets.h"

namespace {

namespace fs = std::filesystem;
using corelist_test::CoreListFixture;
using output_test::Lines;
using output_test::ReadFile;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;

using output_test::Output;
using output_test::Quoted;

TEST(OutputMenu, TheMenuOffersSevenChoicesInBlackOnGrey) {
  Output f(3);
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"Esc"}));
  ASSERT_EQ(f.seen.size(), 1u);
  const pc::TextScreen& s = f.seen[0];
  EXPECT_EQ(s.TextAt(7, 28, 1), "\xDA");
  EXPECT_EQ(s.TextAt(8, 29, 30), "1 - Print BROWSE format       ");
  EXPECT_EQ(s.TextAt(14, 29, 30), "7 - Printer Form-Feed         ");
  EXPECT_EQ(s.TextAt(15, 59, 1), "\xD9");
  EXPECT_EQ(s.At(9, 29).fg, 0);
  EXPECT_EQ(s.At(9, 29).bg, 7);
  EXPECT_EQ(f.h.Buzzes(), 1);  // Esc: nothing printed
  EXPECT_EQ(f.Files(), std::vector<std::string>{});
}

TEST(OutputMenu, MoreThan21CoresAreConfirmedWithAPageEstimate) {
  const struct {
    int cores;
    const char* choice;
    const char* line;  // empty: no confirmation
  } cases[] = {{21, "4", ""},
               {22, "4", "   22 Cores    1 Pages"},
               {22, "5", "   22 Cores    2 Pages"},
               {75, "4", "   75 Cores    3 Pages"},
               // Choices 3 and 6 have estimates of their own: the detail's
               // 12 cores a page, and 60 comma-delimited lines a page.
               {75, "3", "   75 Cores    6 Pages"},
               {75, "6", "   75 Cores    1 Pages"},
               {22, "6", "   22 Cores    0 Pages"},
               // Five digits are shown whole, not as "%" and the digits.
               {10001, "6", " 10001 Cores  167 Pages"}};
  for (const auto& c : cases) {
    Output f(c.cores);
    f.Watch();
    const bool printer = *c.choice <= '3';
    std::vector<std::string> keys{c.choice};
    if (!printer) keys.insert(keys.end(), {"n", "Enter"});
    keys.push_back("1");
    if (*c.line) keys.push_back("Y");
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, keys)) << c.cores;
    const std::string bytes = ReadFile(printer ? f.Printer() : f.File("N"));
    const std::string last = "P" + std::to_string(c.cores) + (*c.choice == '6' ? "\"," : "\r\n");
    EXPECT_NE(bytes.find(last), std::string::npos) << c.cores << " " << c.choice;
    if (*c.line) {
      const pc::TextScreen& s = f.seen.back();
      EXPECT_EQ(s.TextAt(9, 32, 23), std::string(c.line) + (c.cores < 10000 ? " " : "")) << c.cores << " " << c.choice;
      EXPECT_EQ(s.TextAt(10, 42, 5), "Okay?") << c.cores;
      EXPECT_EQ(s.TextAt(8, 31, 1), "\xDA") << c.cores;
      EXPECT_EQ(s.TextAt(9, 58, 1), "\xB3") << c.cores;
      EXPECT_EQ(f.h.Clicks(), 1) << c.cores;
    } else {
      EXPECT_EQ(f.h.Clicks(), 0) << c.cores;
    }
  }
}

// A job given up at the confirmation leaves the folder as it was: a new
// file is not left behind empty, and a file chosen for over-writing keeps
// what it held (it is emptied only when the job starts writing).
TEST(OutputMenu, AnswersOtherThanYesAtTheConfirmationWriteNothing) {
  const struct {
    const char* old;  // the file's content before, nullptr for no file
    std::vector<std::string> keys;
  } cases[] = {
      {nullptr, {"4", "n", "Enter", "1", "N"}},
      {nullptr, {"6", "n", "Enter", "1", "Escape"}},
      {"old line\r\n", {"4", "n", "Enter", "O", "1", "N"}},
      {"old line\r\n", {"5", "n", "Enter", "A", "1", "N"}},
  };
  for (const auto& c : cases) {
    Output f(22);
    if (c.old) f.scratch.WriteRaw("N", std::string(c.old));
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, c.keys)) << c.keys[0];
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.keys[0];
    if (c.old) {
      EXPECT_EQ(ReadFile(f.File("N")), c.old) << c.keys[0];
    } else {
      EXPECT_EQ(f.Files(), std::vector<std::string>{}) << c.keys[0];
    }
  }
  // Said Yes, the over-written file holds the job alone.
  Output yes(22);
  yes.scratch.WriteRaw("N", std::string("old line\r\n"));
  EXPECT_TRUE(yes.Menu(state::OutputScope::kCoreList, {"4", "n", "Enter", "O", "1", "Y"}));
  const std::string bytes = ReadFile(yes.File("N"));
  EXPECT_EQ(bytes.find("old line"), std::string::npos);
  EXPECT_NE(bytes.find("P22\r\n"), std::string::npos);
}

TEST(OutputMenu, StoppingABrowseJobStillEndsCondensedPrint) {
  Output f(30);
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "1", "Y", "Poll Space", "Y"}));
  const std::string bytes = ReadFile(f.Printer());
  EXPECT_EQ(bytes.substr(0, 4), "\x1B\x0F\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\x12\r\n\r\n");
  EXPECT_EQ(bytes.find("P1\r\n"), std::string::npos);  // stopped before the first core
  EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kStopped);
  const pc::TextScreen& s = f.seen.back();
  EXPECT_EQ(s.TextAt(19, 26, 25), "Terminate Print/File(Y/N)");
  EXPECT_EQ(s.TextAt(18, 25, 1), "\xDA");
}

// Stopped before core `stop`, after the cores before it and inside a page:
// the job ends there, without a page end, and still leaves condensed print.
TEST(OutputMenu, StoppingInsideAPageEndsTheBrowseJobThereAndLeavesCondensedPrint) {
  const struct {
    int cores;
    int stop;
  } cases[] = {{30, 3}, {70, 61}};
  for (const auto& c : cases) {
    Output f(c.cores);
    std::vector<std::string> keys{"1", "1", "Y"};
    for (int k = 1; k < c.stop; ++k) keys.insert(keys.end(), {"Poll", "Space", "N"});
    keys.insert(keys.end(), {"Poll", "Space", "Y"});
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, keys)) << c.stop;
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.stop;
    EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kStopped) << c.stop;
    const std::vector<std::string> lines = Lines(ReadFile(f.Printer()));
    const int printed = c.stop - 1;
    const int pages = printed / 58 + 1;  // the last one cut short
    // Condensed on; per page the header and its cores, a page end after each
    // full page; condensed off; the final line end.
    ASSERT_EQ(lines.size(), static_cast<size_t>(1 + 2 * pages + 2 * printed + (pages - 1) + 2)) << c.stop;
    EXPECT_EQ(lines[0], "\x1B\x0F") << c.stop;
    size_t at = 1;
    for (int r = 1; r <= printed; ++r) {
      if ((r - 1) % 58 == 0) {
        if (r > 1) {
          EXPECT_EQ(lines[at++], "\x0C") << c.stop;
        }
        EXPECT_EQ(lines[at].rfind("Vendor ", 0), 0u) << c.stop << " header before " << r;
        at += 2;
      }
      EXPECT_EQ(lines[at], "P" + std::to_string(r)) << c.stop;
      at += 2;
    }
    EXPECT_EQ(lines[at], "\x12") << c.stop;
    EXPECT_EQ(lines[at + 1], "") << c.stop;
  }
}

TEST(OutputMenu, AnyOtherAnswerToTheStopQuestionGoesOn) {
  Output f(30);
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "1", "Y", "Poll Space", "N"}));
  const std::vector<std::string> lines = Lines(ReadFile(f.Printer()));
  // Condensed on, the header, 30 cores of two lines, the page end, condensed
  // off, the final line end.
  ASSERT_EQ(lines.size(), 1u + 2u + 60u + 1u + 1u + 1u);
  EXPECT_EQ(lines[3], "P1");
  EXPECT_EQ(lines[61], "P30");
  EXPECT_EQ(lines[63], "\x0C");
  EXPECT_EQ(lines[64], "\x12");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(f.App().machine.text.TextAt(19, 36, 35), "Hit Any Key to Stop Printing/Filing");
}

TEST(OutputMenu, BrowsePagesHold58CoresEach) {
  Output f(59);
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"4", "n", "Enter", "1", "Y"}));
  const std::string bytes = ReadFile(f.File("N"));
  size_t headers = 0, feeds = 0;
  for (const std::string& l : Lines(bytes)) {
    headers += l.rfind("Vendor ", 0) == 0;
    feeds += l == "\x0C";
  }
  EXPECT_EQ(headers, 2u);
  EXPECT_EQ(feeds, 2u);
  const size_t secondHeader = bytes.find("Vendor ", 10);
  EXPECT_NE(bytes.find("P58\r\n"), std::string::npos);
  EXPECT_LT(bytes.find("P58\r\n"), secondHeader);
  EXPECT_GT(bytes.find("P59\r\n"), secondHeader);
}

TEST(OutputMenu, DetailPagesHoldSevenCoresAndPrintTheViewOrder) {
  Output f(9);
  f.App().cores.coreView = catalogue::ViewList::FromEntries({9, 8, 0, 6, 5, 4, 3, 2, 1});
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"5", "n", "Enter", "1"}));
  const std::string bytes = ReadFile(f.File("N"));
  EXPECT_LT(bytes.find("pn  P9\r\n"), bytes.find("pn  P8\r\n"));
  EXPECT_EQ(bytes.find("pn  P7\r\n"), std::string::npos);
  const size_t feed = bytes.find("\x0C\r\n");
  EXPECT_GT(feed, bytes.find("pn  P2\r\n"));
  EXPECT_LT(feed, bytes.find("pn  P1\r\n"));
}

TEST(OutputMenu, ASingleRecordIsAskedByNumber) {
  Output f(5);
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", "n", "Enter", "2", "3", "Enter"}));
  EXPECT_EQ(Lines(ReadFile(f.File("N"))).size(), 2u);  // one line and the final line end
  EXPECT_EQ(ReadFile(f.File("N")).rfind("\"P3\",", 0), 0u);
  EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kOneCore);
  EXPECT_EQ(f.List().detailPosition, 3);
  // A record number past the selection gives the job up before its first
  // byte: the file made for it is removed again.
  Output refused(5);
  EXPECT_TRUE(refused.Menu(state::OutputScope::kCoreList, {"6", "n", "Enter", "2", "9", "Enter"}));
  EXPECT_FALSE(fs::exists(refused.File("N")));
  EXPECT_EQ(refused.Files(), std::vector<std::string>{});
  EXPECT_EQ(refused.h.Buzzes(), 1);
}

// Esc on the record menu gives the job up before its first byte: the
// output file, or the file printer's file, made for it is removed again.
TEST(OutputMenu, EscapeOnTheRecordMenuClosesTheDestinationAndWritesNothing) {
  const struct {
    std::vector<std::string> keys;
    std::string written;  // the file the job would have written
  } cases[] = {{{"6", "n", "Enter", "Esc"}, "N"}, {{"1", "Esc"}, "lpt1.prn"}};
  for (const auto& c : cases) {
    Output f(5);
    f.Watch();
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, c.keys)) << c.written;
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.written;
    EXPECT_EQ(f.seen.back().TextAt(9, 32, 24), "1 - All Selected records") << c.written;
    EXPECT_FALSE(fs::exists(f.File(c.written))) << c.written;
    EXPECT_EQ(f.Files(), std::vector<std::string>{}) << c.written;
    EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kCoreList) << c.written;
    EXPECT_EQ(f.h.Buzzes(), 0) << c.written;
  }
}

// /LPT3 prints where the third port's setting says, and only there.
TEST(OutputMenu, TheThirdPortPrintsWhereItsSettingSays) {
  Output f(2);
  f.App().config.printerDevice = "LPT3:";
  f.App().output.printers.dest[2] = f.File("lpt3.prn").string();
  f.App().output.printers.dest[1] = f.File("lpt2.prn").string();
  EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"7", "Esc"}));
  EXPECT_EQ(ReadFile(f.File("lpt3.prn")), "\x0C\r\n");
  EXPECT_EQ(f.Files(), std::vector<std::string>{"lpt3.prn"});
}

TEST(OutputMenu, ThePrinterMessageWhenThePortIsNotReady) {
  Output f(2);
  f.App().output.printers.dest[0] = "/dev/null";
  f.App().output.deviceStatus = [](const std::string&) {
    return output::DeviceStatus{output::DeviceStatus::Answer::kStatus, 0xF8};  // paper out
  };
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "Space"}));
  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_EQ(f.seen[1].TextAt(11, 25, 31), "No Printer or Printer not Ready");
  EXPECT_EQ(f.seen[1].TextAt(12, 30, 22), "Any Key to Continue...");
  EXPECT_TRUE(f.App().machine.printer.Port(0).condition.outOfPaper);
  // No printer at all on the port named by /LPT2.
  Output none(2);
  none.App().config.printerDevice = "LPT2:";
  none.App().output.printers.dest[1] = "cups:";
  EXPECT_TRUE(none.Menu(state::OutputScope::kCoreList, {"7", "Space"}));
  EXPECT_EQ(none.h.Text(11, 25, 31), "No Printer or Printer not Ready");
  EXPECT_FALSE(fs::exists(none.Printer()));
}

TEST(OutputMenu, AFilePrinterThatCannotBeOpenedIsNotReady) {
  Output f(2);
  f.App().output.printers.dest[0] = (f.scratch.Dir() / "gone" / "lpt1.prn").string();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "Space"}));
  EXPECT_EQ(f.h.Text(11, 25, 31), "No Printer or Printer not Ready");
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
}

TEST(OutputMenu, AFullPrinterDeviceEndsTheJobWithABox) {
  Output f(3);
  f.App().output.printers.dest[0] = "/dev/full";
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"2", "1", "Space"}));
  const pc::TextScreen& s = f.seen.back();
  EXPECT_EQ(s.TextAt(11, 21, 25), "The printer output failed");
  EXPECT_EQ(s.TextAt(12, 21, 23), "No space left on device");
}

// lp that ends at once, reading nothing: the job, longer than a pipe holds,
// meets the closed pipe and ends with the box.
TEST(OutputMenu, APipeToLpThatClosesEndsTheJobWithABox) {
  output_test::StandInLp lp;
  setenv("LP_CLOSE", "1", 1);
  Output f(300);  // about 600 bytes a core in detail format
  f.App().output.printers.dest[0] = "cups:office";
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"2", "1", "Y", "Space"}));
  EXPECT_EQ(f.h.Text(11, 21, 25), "The printer output failed");
  EXPECT_EQ(f.h.Text(12, 21, 16), "lp: Broken pipe ");
  EXPECT_EQ(lp.Args(), "-d\noffice\n-o\nraw\n");
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
}

// A job given up before its first byte is no job: lp is stopped before it
// sees the end of its input (CUPS's lp fails on an empty one), so no
// failure is said and nothing is printed.
TEST(OutputMenu, ACupsJobGivenUpBeforeItsFirstByteIsNoJobAndNoFailure) {
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"1", "Escape"}, std::vector<std::string>{"2", "1", "N"}}) {
    output_test::StandInLp lp;
    Output f(keys[1] == "1" ? 30 : 2);
    f.App().output.printers.dest[0] = "cups:office";
    f.Watch();
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, keys)) << keys[0] << keys[1];
    for (const pc::TextScreen& s : f.seen) EXPECT_NE(s.TextAt(11, 21, 25), "The printer output failed") << keys[1];
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << keys[1];
    EXPECT_EQ(lp.Input(), "") << keys[1];
  }
}

TEST(OutputMenu, ACupsPrinterGetsTheJobThroughLp) {
  output_test::StandInLp lp;
  Output f(2);
  f.App().output.printers.dest[0] = "cups:office";
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "1"}));
  EXPECT_EQ(lp.Args(), "-d\noffice\n-o\nraw\n");
  const std::string job = lp.Input();
  EXPECT_EQ(job.substr(0, 4), "\x1B\x0F\r\n");
  EXPECT_NE(job.find("P2\r\n"), std::string::npos);
  setenv("LP_EXIT", "1", 1);
  Output failing(2);
  failing.App().output.printers.dest[0] = "cups:office";
  EXPECT_TRUE(failing.Menu(state::OutputScope::kCoreList, {"1", "1", "Space"}));
  EXPECT_EQ(failing.h.Text(12, 21, 25), "lp did not accept the job");
}

TEST(OutputMenu, TheFormFeedGoesToThePrinterAndTheMenuOpensAgainOnItsFirstEntry) {
  Output f(2);
  f.App().output.outputMenuPick = 3;
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"7", "Esc"}));
  EXPECT_EQ(ReadFile(f.Printer()), "\x0C\r\n");
  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_EQ(f.seen[0].At(10, 29).bg, 0);  // entry 3 was highlighted first
  EXPECT_EQ(f.seen[1].At(8, 29).bg, 0);   // entry 1 now
  EXPECT_EQ(f.seen[1].At(10, 29).bg, 7);
  EXPECT_EQ(f.App().output.outputMenuPick, 1);
}

TEST(OutputMenu, TheDetailPrintBreaksLinesAt80AndTheFileDoesNot) {
  Output f(0);
  f.Add(CoreBuilder(std::string(100, 'L')));
  f.Open();
  f.List().detailPosition = 1;
  EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"2"}));
  for (const std::string& line : Lines(ReadFile(f.Printer()))) EXPECT_LE(line.size(), 80u);
  EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"5", "n", "Enter"}));
  size_t longest = 0;
  for (const std::string& line : Lines(ReadFile(f.File("N")))) longest = std::max(longest, line.size());
  EXPECT_EQ(longest, 3u + 2 + 18 + 4 + 2 + 2 + 100);  // the "Mfg" line with the whole part number
}

TEST(OutputMenu, DetailWithGraphicsAddsTheOutlineOnlyOnAGraphicsDisplay) {
  for (int mode : {0, 1}) {
    Output f(0);
    f.Add(CoreBuilder("F").Figure(7));
    f.Open();
    f.App().config.displayMode = mode;
    f.List().detailPosition = 1;
    int drawn = 0;
    f.App().output.drawOutline = [&](state::App&, int figure, const auto& copy) {
      EXPECT_EQ(figure, 7);
      ++drawn;
      copy(output::PixelSource{638, 94, [](int x, int) { return x == 10 ? 1 : 0; }});
    };
    EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"3"}));
    const std::string bytes = ReadFile(f.Printer());
    if (mode == 0) {
      EXPECT_EQ(drawn, 0);
      EXPECT_EQ(bytes.find("\x1BL"), std::string::npos);
      EXPECT_EQ(Lines(bytes).size(), 11u);  // the detail entry and the final line end
    } else {
      EXPECT_EQ(drawn, 1);
      EXPECT_EQ(bytes.find("\x1BL"), bytes.find("\x1B" "A\x08\r\n") + 5);
      EXPECT_EQ(f.h.Clicks(), 1);
    }
  }
}

TEST(OutputMenu, TheFigureScopePrintsItsNumberAndTheCopyOrNothing) {
  Output off(1);
  off.App().config.graphicsPrint = false;
  off.App().output.graphicsPixels = {638, 94, [](int, int) { return 0; }};
  EXPECT_TRUE(off.Menu(state::OutputScope::kFigure, {}));  // returns at once, without a menu
  EXPECT_FALSE(fs::exists(off.Printer()));

  Output on(1);
  on.App().output.figureShown = 7;
  on.App().output.graphicsPixels = {638, 94, [](int x, int y) { return x == y ? 1 : 0; }};
  EXPECT_TRUE(on.Menu(state::OutputScope::kFigure, {}));
  const std::string bytes = ReadFile(on.Printer());
  EXPECT_EQ(bytes.substr(0, 14), "Figure  7\r\n\n\r\n");
  size_t bands = 0;
  for (size_t p = bytes.find("\x1BL"); p != std::string::npos; p = bytes.find("\x1BL", p + 1)) ++bands;
  EXPECT_EQ(bands, 11u);  // 88 rows on the CGA screen
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1B" "2\r\n");  // no line end after the copy

  Output graph(1);
  graph.App().config.displayMode = 2;
  graph.App().output.graphicsPixels = {640, 350, [](int, int) { return 0; }};
  EXPECT_TRUE(graph.Menu(state::OutputScope::kGraph, {}));
  bands = 0;
  const std::string g = ReadFile(graph.Printer());
  for (size_t p = g.find("\x1BL"); p != std::string::npos; p = g.find("\x1BL", p + 1)) ++bands;
  EXPECT_EQ(bands, 40u);  // 320 rows of the EGA graph screen
}

TEST(OutputMenu, MaterialsAllSelectedInViewOrderAndOneWithoutTheFinalLineEnd) {
  Output f(1);
  f.h.fx.AddMaterial(MaterialBuilder(11, 0, 0).Mu(2300));
  f.h.fx.AddMaterial(MaterialBuilder(3, 1, 0).Mu(60));
  f.h.fx.AddMaterial(MaterialBuilder(14, 0, 1).Mu(2000));
  f.Open();
  state::ResetMaterialSelection(f.App());
  f.App().materials.materialView = catalogue::ViewList::FromEntries({3, 0, 1});
  EXPECT_TRUE(f.Menu(state::OutputScope::kSelectedMaterials, {"6", "n", "Enter"}));
  const std::vector<std::string> lines = Lines(ReadFile(f.File("N")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(",2000,"), std::string::npos);
  EXPECT_NE(lines[1].find(",2300,"), std::string::npos);
  EXPECT_EQ(lines[2], "");

  f.App().materials.currentMaterial = 1;  // its entry names material 3
  EXPECT_TRUE(f.Menu(state::OutputScope::kOneMaterial, {"6", Quoted("one"), "Enter"}));
  const std::string one = ReadFile(f.File("ONE"));
  EXPECT_EQ(Lines(one).size(), 1u);
  EXPECT_NE(one.find(",2000,"), std::string::npos);
}

TEST(OutputMenu, MoreThan21MaterialsAreConfirmedAtFourDetailsAPage) {
  Output f(1);
  for (int m = 0; m < 22; ++m) f.h.fx.AddMaterial(MaterialBuilder(11, 0, 0).Mu(100.0f + static_cast<float>(m)));
  f.Open();
  state::ResetMaterialSelection(f.App());
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kSelectedMaterials, {"5", "n", "Enter", "Y"}));
  EXPECT_EQ(f.seen.back().TextAt(9, 32, 26), "   22 Materials    6 Pages");
  size_t entries = 0;
  for (const std::string& l : Lines(ReadFile(f.File("N")))) entries += l.rfind("Initial permeability", 0) == 0;
  EXPECT_EQ(entries, 22u);
}

// With 12,000 materials the line " 12000 Materials ... Pages" is a column
// longer than the box: the box widens to the left and its right frame stays.
TEST(OutputMenu, AFiveDigitMaterialCountStaysInsideTheConfirmationBox) {
  const struct {
    const char* choice;
    const char* line;
  } cases[] = {{"4", " 12000 Materials  400 Pages"}, {"5", " 12000 Materials 3000 Pages"}};
  for (const auto& c : cases) {
    Output f(1);
    for (int m = 0; m < 12000; ++m) f.h.fx.AddMaterial(MaterialBuilder(11, 0, 0).Mu(100.0f + static_cast<float>(m)));
    f.Open();
    state::ResetMaterialSelection(f.App());
    f.Watch();
    EXPECT_TRUE(f.Menu(state::OutputScope::kSelectedMaterials, {c.choice, "n", "Enter", "N"})) << c.choice;
    const pc::TextScreen& s = f.seen.back();
    EXPECT_EQ(s.TextAt(9, 30, 29), "\xB3" + std::string(c.line) + "\xB3") << c.choice;
    EXPECT_EQ(s.TextAt(8, 30, 1), "\xDA") << c.choice;
    EXPECT_EQ(s.TextAt(8, 58, 1), "\xBF") << c.choice;
    EXPECT_EQ(s.TextAt(11, 30, 1), "\xC0") << c.choice;
    EXPECT_EQ(s.TextAt(11, 58, 1), "\xD9") << c.choice;
    EXPECT_EQ(s.TextAt(10, 42, 5), "Okay?") << c.choice;
  }
}

TEST(OutputMenu, TheMaterialEstimateOfEveryChoice) {
  const struct {
    const char* choice;
    const char* line;
  } cases[] = {{"1", "   26 Materials    1 Pages"}, {"3", "   26 Materials    7 Pages"},
               {"4", "   26 Materials    1 Pages"}, {"5", "   26 Materials    7 Pages"},
               {"6", "   26 Materials    0 Pages"}};
  for (const auto& c : cases) {
    Output f(1);
    for (int m = 0; m < 26; ++m) f.h.fx.AddMaterial(MaterialBuilder(11, 0, 0).Mu(100.0f + static_cast<float>(m)));
    f.Open();
    state::ResetMaterialSelection(f.App());
    f.Watch();
    std::vector<std::string> keys{c.choice};
    if (*c.choice > '3') keys.insert(keys.end(), {"n", "Enter"});
    keys.push_back("N");  // no: nothing is written
    EXPECT_TRUE(f.Menu(state::OutputScope::kSelectedMaterials, keys)) << c.choice;
    EXPECT_EQ(f.seen.back().TextAt(9, 32, 26), c.line) << c.choice;
    EXPECT_EQ(ReadFile(*c.choice > '3' ? f.File("N") : f.Printer()), "") << c.choice;
  }
}

// One material (the detail screen's): every choice writes its format, the
// file choices as the printer choices, and nothing after it.
TEST(OutputMenu, OneMaterialInEveryChoice) {
  const struct {
    const char* choice;
    const char* kind;
  } cases[] = {{"1", "browse"}, {"2", "detail"}, {"3", "detail"},
               {"4", "browse"}, {"5", "detail"}, {"6", "csv"}};
  for (const auto& c : cases) {
    Output f(1);
    f.h.fx.AddMaterial(MaterialBuilder(11, 0, 0).Mu(2300));
    f.h.fx.AddMaterial(MaterialBuilder(14, 0, 1).Mu(2000));
    f.Open();
    state::ResetMaterialSelection(f.App());
    f.App().materials.currentMaterial = 2;
    const bool file = *c.choice > '3';
    std::vector<std::string> keys{c.choice};
    if (file) keys.insert(keys.end(), {Quoted("one"), "Enter"});
    EXPECT_TRUE(f.Menu(state::OutputScope::kOneMaterial, keys)) << c.choice;
    const std::string bytes = ReadFile(file ? f.File("ONE") : f.Printer());
    const std::vector<std::string> lines = Lines(bytes);
    const std::string kind = c.kind;
    ASSERT_FALSE(lines.empty()) << c.choice;
    if (kind == "browse") {
      ASSERT_EQ(lines.size(), 6u) << c.choice;  // condensed on, header, the entry, condensed off
      EXPECT_EQ(lines[0], "\x1B\x0F") << c.choice;
      EXPECT_EQ(lines[1].rfind("In.Perm  Mx.Perm", 0), 0u) << c.choice;
      EXPECT_NE(lines[4].find("  2000  "), std::string::npos) << c.choice;
      EXPECT_EQ(lines[5], "\x12") << c.choice;
    } else if (kind == "detail") {
      EXPECT_EQ(lines[0], "") << c.choice;
      EXPECT_EQ(lines[2].rfind("Initial permeability     2000", 0), 0u) << c.choice << " " << lines[2];
      EXPECT_EQ(lines.back().rfind("Effective Frequency Range", 0), 0u) << c.choice;
      EXPECT_EQ(bytes.find('\x1B'), std::string::npos) << c.choice;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.choice;
      EXPECT_NE(lines[0].find(",2000,"), std::string::npos) << c.choice;
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << c.choice;
    EXPECT_NE(bytes.substr(bytes.size() - 4), "\r\n\r\n") << c.choice;  // no final line end
  }
}

}  // namespace
