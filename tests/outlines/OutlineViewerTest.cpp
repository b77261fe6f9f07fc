// The outline viewer: its screen on both graphics displays, its keys and the
// bounds of the figure number, the record prompt, drawing only on a change,
// and the text-only display it leaves at once. Reached from the main menu
// (F5) and from the miscellaneous menus (F2).
#include "outlines/OutlineViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "cores/CoreSelectionMenu.h"
#include "db/Database.h"
#include "shell/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using testsupport::AppHarness;
using testsupport::CoreBuilder;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

constexpr int kFg = 2, kHl = 3;  // the default colours

// Three figures, each different on the two screens: a rectangle, a circle
// and a line.
struct Viewer {
  AppHarness h;
  explicit Viewer(int displayMode, bool help = false, int figures = 3) {
    h.fx.AddCore(CoreBuilder("C1").Form(6).Figure(1));
    const std::string programs[][2] = {{Bytes({15, 40, 20}), Bytes({15, 40, 35})},
                                       {Bytes({16, 30}), Bytes({16, 20})},
                                       {Bytes({12, 50}), Bytes({11, 50})}};
    for (int k = 0; k < figures; ++k) h.fx.AddFigure(programs[k][0], programs[k][1]);
    h.fx.Write();
    if (help) h.fx.WriteMinimalHelp();
    state::App& app = h.NewApp();
    h.fx.Open(app.db);
    app.config.displayMode = displayMode;
    app.helpMissing = !help;
    db::LoadFigureDirectory(app.db, displayMode);
  }
  state::App& App() { return h.App(); }
  // Runs the viewer with `keys`; true when it returned by itself.
  bool Run(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { outlines::OutlineViewer(app); });
  }
  int Figure() { return App().outlines.viewerFigure; }
  // A pixel of the figure viewport, in its own coordinates.
  int Pixel(int x, int y) { return App().machine.graphics.Point(x, y); }
};

TEST(OutlineViewer, ATextOnlyDisplayReturnsAtOnce) {
  Viewer f(0);
  EXPECT_TRUE(f.Run({}));
  EXPECT_FALSE(f.App().machine.InGraphics());
  EXPECT_EQ(f.h.Buzzes(), 0);
  // With the help file the topic comes first, then the viewer returns.
  Viewer helped(0, true);
  std::string shown;
  helped.h.fe.OnWait([&](const pc::TextScreen& s) { shown += s.TextAt(1, 1, 13); });
  EXPECT_TRUE(helped.Run({"Space"}));
  EXPECT_EQ(shown, "Help topic 20");
  EXPECT_FALSE(helped.App().machine.InGraphics());
}

TEST(OutlineViewer, OpensTheFigureViewportOfEachDisplayAndDrawsFigureOne) {
  const struct {
    int mode;
    pc::VideoMode video;
    pc::Rect viewport;
    int rectHeight;
  } cases[] = {{1, pc::VideoMode::Graphics640x200, {1, 95, 638, 188}, 20},
               {2, pc::VideoMode::Graphics640x350, {1, 170, 638, 330}, 35}};
  for (const auto& c : cases) {
    Viewer f(c.mode);
    EXPECT_FALSE(f.Run({}));  // waiting for a key
    const pc::Machine& m = f.App().machine;
    EXPECT_EQ(m.Mode(), c.video);
    EXPECT_EQ(m.graphics.Viewport(), c.viewport);
    EXPECT_NE(m.graphics.At(c.viewport.x1 - 1, c.viewport.y1), 0);  // the border
    EXPECT_NE(m.graphics.At(c.viewport.x1, c.viewport.y1 - 1), 0);
    EXPECT_EQ(f.h.Text(1, 1, 26), "Core Outline    1 of    3 ");
    EXPECT_EQ(f.h.Row(25),
              "\x18, \x19, Pg-up, Pg-dn; R to view a figure, P to PRINT; F1 HELP  F10 or ESC to exit ");
    // Figure 1 of this display: the rectangle from the pen's start point.
    const int y0 = c.mode == 1 ? 45 : 79;
    EXPECT_NE(f.Pixel(320, y0), 0);
    EXPECT_NE(f.Pixel(360, y0 + c.rectHeight), 0);
    EXPECT_EQ(f.Pixel(361, y0 + c.rectHeight), 0);
    EXPECT_EQ(f.Pixel(340, y0 + 10), 0);
  }
}

TEST(OutlineViewer, KeysStepThroughTheFiguresWithinTheirBounds) {
  const struct {
    std::vector<std::string> keys;
    int figure;
    int buzzes;
  } cases[] = {
      {{}, 1, 0},
      {{"Up"}, 1, 1},
      {{"PgUp"}, 1, 1},
      {{"Down"}, 2, 0},
      {{"PgDn", "Enter"}, 3, 0},
      {{"Space", "Down", "Down"}, 3, 1},
      {{"Down", "Down", "PgUp", "Up"}, 1, 0},
      {{"x"}, 1, 1},
      {{"F3"}, 1, 1},
      {{"R", "\"2\"", "Enter"}, 2, 0},
      {{"F4", "\"2.6\"", "Enter"}, 3, 0},   // rounded
      {{"r", "\"3\"", "Enter"}, 3, 0},      // letters arrive upper-cased
      {{"R", "\"0\"", "Enter"}, 1, 0},      // outside 1..3: ignored, no tone
      {{"R", "\"4\"", "Enter"}, 1, 0},
      {{"R", "\"0.6\"", "Enter"}, 1, 0},
      {{"Down", "R", "\"x\"", "Enter"}, 2, 0},
  };
  for (const auto& c : cases) {
    Viewer f(2);
    EXPECT_FALSE(f.Run(c.keys));
    EXPECT_EQ(f.Figure(), c.figure) << c.keys.size();
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.keys.size();
    EXPECT_EQ(f.h.Text(1, 14, 4), std::string(3, ' ') + std::to_string(c.figure));
    EXPECT_EQ(f.App().outlines.lastFigure, c.figure);
  }
}

TEST(OutlineViewer, DrawsTheFigureShownAndOnlyWhenItChanges) {
  Viewer f(1);
  f.Run({"Down"});
  // Figure 2 on the 640 x 200 screen: a circle of radius 30 round the pen;
  // figure 1's rectangle is gone.
  EXPECT_NE(f.Pixel(350, 45), 0);
  EXPECT_NE(f.Pixel(290, 45), 0);
  EXPECT_EQ(f.Pixel(360, 65), 0);
  EXPECT_EQ(f.Pixel(320, 45), 0);

  // Keys that leave the figure as it is leave every pixel as it is.
  Viewer still(1);
  std::vector<uint64_t> versions;
  still.h.fe.OnWait([&](const pc::TextScreen&) { versions.push_back(still.App().machine.graphics.Version()); });
  still.Run({"Up", "x", "PgUp"});
  ASSERT_EQ(versions.size(), 4u);
  EXPECT_EQ(versions[3], versions[0]);
  EXPECT_EQ(still.h.Buzzes(), 3);
}

TEST(OutlineViewer, TheRecordPromptStandsOnRowFiveAndIsBlankedAfter) {
  Viewer f(2);
  std::vector<std::string> row5;
  f.h.fe.OnWait([&](const pc::TextScreen& s) { row5.push_back(s.TextAt(5, 1, 23)); });
  f.Run({"R", "\"12\"", "Enter"});
  ASSERT_EQ(row5.size(), 5u);
  EXPECT_EQ(row5[3], "Record Number: ? 12    ");  // before Enter
  EXPECT_EQ(row5[4], std::string(23, ' '));
  EXPECT_EQ(f.Figure(), 1);  // 12 is no figure
}

TEST(OutlineViewer, ARecordNumberThatIsNoNumberLeavesTheFigure) {
  const struct {
    const char* typed;
    int figure;
  } cases[] = {{"x", 2}, {"", 2}, {"1,2,3", 2}, {"1", 1}, {"1,2", 1}};
  for (const auto& c : cases) {
    Viewer f(2);
    std::vector<std::string> keys = {"Down", "R"};
    if (*c.typed) keys.push_back(std::string("\"") + c.typed + "\"");
    keys.push_back("Enter");
    f.Run(keys);
    EXPECT_EQ(f.Figure(), c.figure) << c.typed;
    EXPECT_EQ(f.h.Buzzes(), 0) << c.typed;
  }
}

TEST(OutlineViewer, EscOrF10LeavesOnTheTextScreenInTheTextColours) {
  for (const char* key : {"Esc", "F10"}) {
    Viewer f(2);
    f.App().look.bgColor = 1;
    EXPECT_TRUE(f.Run({"Down", key}));
    EXPECT_FALSE(f.App().machine.InGraphics());
    EXPECT_EQ(f.App().machine.text.Foreground(), kFg);
    EXPECT_EQ(f.App().machine.text.Background(), 1);
  }
}

TEST(OutlineViewer, F1ShowsTheHelpAndStartsAgainAtFigureOne) {
  Viewer f(2, true);
  std::vector<std::string> tops;
  f.h.fe.OnWait([&](const pc::TextScreen& s) { tops.push_back(s.TextAt(1, 1, 13)); });
  EXPECT_FALSE(f.Run({"Space", "Down", "Down", "F1", "Space"}));
  ASSERT_EQ(tops.size(), 6u);
  EXPECT_EQ(tops[0], "Help topic 20");
  EXPECT_EQ(tops[4], "Help topic 20");
  EXPECT_EQ(tops[5], "Core Outline ");
  EXPECT_EQ(f.Figure(), 1);
  EXPECT_TRUE(f.App().machine.InGraphics());
  EXPECT_NE(f.Pixel(360, 79 + 35), 0);  // figure 1 drawn again
}

TEST(OutlineViewer, TheSixteenColourScreenKeepsItsColours) {
  Viewer f(2);
  f.Run({});
  EXPECT_EQ(f.h.Cell(1, 1).fg, kFg);   // the title
  EXPECT_EQ(f.h.Cell(1, 1).bg, 0);
  EXPECT_EQ(f.h.Cell(25, 1).fg, kHl);  // the key line
  EXPECT_EQ(f.Pixel(320, 79), 15);     // the figure in white
  f.Run({"Down"});
  EXPECT_EQ(f.h.Cell(1, 17).fg, kFg);  // the number, after a key
}

// P prints the figure's number and a copy of its viewport, then shows the
// viewer again with the same figure; with graphics printing off it does
// nothing but that.
TEST(OutlineViewer, PPrintsTheFigureShownAndComesBackToIt) {
  testsupport::FixtureDb scratch;
  Viewer f(1);
  f.App().output.printers.dest[0] = (scratch.Dir() / "lpt1.prn").string();
  EXPECT_FALSE(f.Run({"Down", "P"}));
  std::ifstream in(scratch.Dir() / "lpt1.prn", std::ios::binary);
  std::stringstream printed;
  printed << in.rdbuf();
  const std::string bytes = printed.str();
  EXPECT_EQ(bytes.substr(0, 11), "Figure  2\r\n");
  // The copy: 11 bands of 8 rows; the circle's leftmost pixel (290, 45)
  // lies in the band of rows 42-49, column 290 (byte 100 + 288 of it).
  std::vector<size_t> bands;
  for (size_t p = bytes.find("\x1BL"); p != std::string::npos; p = bytes.find("\x1BL", p + 1)) bands.push_back(p);
  ASSERT_EQ(bands.size(), 11u);
  EXPECT_NE(bytes[bands[5] + 4 + 100 + 288] & (0x80 >> 3), 0);
  EXPECT_EQ(bytes[bands[0] + 4 + 100 + 288], 0);
  EXPECT_EQ(f.Figure(), 2);
  EXPECT_EQ(f.h.Text(1, 1, 26), "Core Outline    2 of    3 ");
  EXPECT_NE(f.Pixel(290, 45), 0);
  EXPECT_EQ(f.h.Buzzes(), 0);

  Viewer off(2);
  off.App().config.graphicsPrint = false;
  EXPECT_FALSE(off.Run({"P"}));
  EXPECT_EQ(off.h.Buzzes(), 0);
  EXPECT_EQ(off.h.Text(1, 1, 26), "Core Outline    1 of    3 ");
  EXPECT_NE(off.Pixel(320, 79), 0);
}

// P pressed first thing, as the viewer opens on its help (F5, then P),
// closes the help and prints figure 1 as the viewer's own P would; another
// key closes the help only. Without the help file, P is the viewer's first
// key anyway.
TEST(OutlineViewer, PPressedFirstThingPrintsTheFirstFigure) {
  struct Case {
    bool help;
    std::vector<std::string> keys;
    bool printed;
  };
  for (const Case& c : std::vector<Case>{{true, {"P"}, true},
                                         {false, {"P"}, true},
                                         {true, {"Space"}, false},
                                         {true, {"Space", "P"}, true},
                                         {true, {"P", "P"}, true}}) {
    testsupport::FixtureDb scratch;
    Viewer f(2, c.help);
    const fs::path printer = scratch.Dir() / "lpt1.prn";
    f.App().output.printers.dest[0] = printer.string();
    EXPECT_FALSE(f.Run(c.keys));
    EXPECT_EQ(fs::exists(printer), c.printed) << c.help << c.keys.size();
    if (!c.printed) continue;
    std::ifstream in(printer, std::ios::binary);
    std::stringstream printed;
    printed << in.rdbuf();
    const std::string bytes = printed.str();
    EXPECT_EQ(bytes.substr(0, 11), "Figure  1\r\n") << c.help << c.keys.size();
    size_t copies = 0;
    for (size_t p = bytes.find("Figure  1"); p != std::string::npos; p = bytes.find("Figure  1", p + 1)) ++copies;
    EXPECT_EQ(copies, c.keys.size() == 2 && c.keys[0] == "P" ? 2u : 1u);
    EXPECT_EQ(f.h.Text(1, 1, 26), "Core Outline    1 of    3 ");
  }
}

TEST(OutlineViewer, WithoutFiguresNothingIsReadAndEveryStepBuzzes) {
  Viewer f(2, false, 0);
  EXPECT_FALSE(f.Run({"Down", "Up", "R", "\"1\"", "Enter"}));
  EXPECT_EQ(f.h.Text(1, 1, 26), "Core Outline    0 of    0 ");
  EXPECT_EQ(f.Figure(), 0);
  EXPECT_EQ(f.App().outlines.lastFigure, 0);
  EXPECT_EQ(f.h.Buzzes(), 2);
  EXPECT_EQ(f.Pixel(320, 79), 0);
}

TEST(OutlineViewer, F5OnTheMainMenuAndF2InTheMiscellaneousMenusOpenIt) {
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"F5"}, {"F3", "c", "F2"}, {"F3", "c", "2", "F2"}}) {
    AppHarness h;
    h.fx.AddCore(CoreBuilder("C1").Form(6).Figure(1));
    h.fx.AddFigure(Bytes({15, 40, 20}), Bytes({15, 40, 35}));
    h.fx.Write();
    h.fe.SetCaps({frontends::Adapter::kEga});
    ASSERT_TRUE(h.StartUp());
    ASSERT_EQ(h.App().config.displayMode, 2);
    h.Keys(keys);
    h.Keys({"Esc"});  // the viewer
    h.Run([](state::App& app) { shell::MainMenu(app); });
    EXPECT_FALSE(h.App().machine.InGraphics()) << keys.back();
    EXPECT_EQ(h.App().outlines.lastFigure, 1) << keys.size();
  }
}

}  // namespace
