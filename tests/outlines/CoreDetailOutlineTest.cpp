// The core detail screen on a graphics display: the outline drawn in the
// figure viewport under the values, "No figure" for a core without one, the
// figure drawn again after one without, the colours of each screen, and the
// text screen restored for the keys that leave or hand over.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corelist/CoreListFixture.h"
#include "db/Database.h"

namespace {

using corelist_test::CoreBuilder;
using corelist_test::CoreListFixture;

constexpr int kFg = 2, kHl = 3;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Cores 1, 3 and 4 have figure 2 (a circle), core 2 none; figure 1 is a
// line.
struct Figured : CoreListFixture {
  explicit Figured(int displayMode) {
    for (int r = 1; r <= 4; ++r)
      Add(CoreBuilder("P" + std::to_string(r)).Material(11, 0, 3).Form(6).Figure(r == 2 ? 0 : 2));
    h.fx.AddFigure(Bytes({12, 50}), Bytes({12, 50}));
    h.fx.AddFigure(Bytes({16, 30}), Bytes({16, 20}));
    state::App& app = Open();
    app.config.displayMode = displayMode;
    app.look.bgColor = 1;
    db::LoadFigureDirectory(app.db, displayMode);
  }
  int Pixel(int x, int y) { return App().machine.graphics.Point(x, y); }
};

TEST(CoreDetailOutline, DrawsTheOutlineInTheViewportOfEachDisplay) {
  const struct {
    int mode;
    pc::VideoMode video;
    pc::Rect viewport;
    int penY, radius;
  } cases[] = {{1, pc::VideoMode::Graphics640x200, {1, 95, 638, 188}, 45, 30},
               {2, pc::VideoMode::Graphics640x350, {1, 170, 638, 330}, 79, 20}};
  for (const auto& c : cases) {
    Figured f(c.mode);
    EXPECT_FALSE(f.Detail(1, {}));
    const pc::Machine& m = f.App().machine;
    EXPECT_EQ(m.Mode(), c.video);
    EXPECT_EQ(m.graphics.Viewport(), c.viewport);
    EXPECT_NE(f.Pixel(320 + c.radius, c.penY), 0);
    EXPECT_NE(f.Pixel(320 - c.radius, c.penY), 0);
    EXPECT_EQ(f.Pixel(320, c.penY), 0);
    EXPECT_EQ(f.h.Text(23, 2, 9), "FIGURE  2");
    EXPECT_EQ(f.h.Text(18, 36, 16), std::string(16, ' '));  // no "Ref Figure"
    EXPECT_EQ(f.h.Text(2, 5, 2), "P1");                      // the values above it
    EXPECT_EQ(f.App().outlines.lastFigure, 2);
  }
}

TEST(CoreDetailOutline, EachScreenHasItsColours) {
  Figured ega(2);
  ega.Detail(1, {});
  EXPECT_EQ(ega.h.Cell(2, 1).fg, kFg);  // "pn", on black
  EXPECT_EQ(ega.h.Cell(2, 1).bg, 0);
  EXPECT_EQ(ega.h.Cell(2, 5).fg, kHl);  // the part number
  EXPECT_EQ(ega.h.Cell(2, 5).bg, 0);
  EXPECT_EQ(ega.Pixel(340, 79), 15);    // the outline in white
  EXPECT_EQ(ega.h.Cell(23, 2).fg, 15);
  // The two-colour screen sets no colours: the text colours stay.
  Figured cga(1);
  cga.Detail(1, {});
  EXPECT_EQ(cga.h.Cell(2, 1).bg, 1);
  EXPECT_EQ(cga.h.Cell(2, 5).fg, kFg);
  EXPECT_EQ(cga.h.Cell(2, 5).bg, 1);
}

TEST(CoreDetailOutline, ACoreWithoutAFigureClearsTheViewportAndTheNextDrawsAgain) {
  Figured f(2);
  std::vector<std::string> row18, row23;
  std::vector<int> ink, last;
  f.h.fe.OnWait([&](const pc::TextScreen& s) {
    row18.push_back(s.TextAt(18, 36, 16));
    row23.push_back(s.TextAt(23, 2, 9));
    ink.push_back(f.Pixel(340, 79));
    last.push_back(f.App().outlines.lastFigure);
  });
  EXPECT_FALSE(f.Detail(1, {"Down", "Down", "Down"}));
  ASSERT_EQ(ink.size(), 4u);
  const std::vector<int> inkSeen = {15, 0, 15, 15}, lastSeen = {2, 0, 2, 2};
  EXPECT_EQ(ink, inkSeen);
  EXPECT_EQ(last, lastSeen);
  EXPECT_EQ(row18[1], "No figure       ");
  EXPECT_EQ(row23[1], std::string(9, ' '));  // the viewport's cells were cleared
  EXPECT_EQ(row23[2], "FIGURE  2");
}

TEST(CoreDetailOutline, KeysThatLeaveOrHandOverRestoreTheTextScreen) {
  for (const char* key : {"Esc", "F10", "F3", "F6", "F1"}) {
    Figured f(2);
    f.h.fx.WriteMinimalHelp();
    bool graphicsAtNextWait = true;
    int waits = 0;
    f.h.fe.OnWait([&](const pc::TextScreen&) {
      if (++waits == 2) graphicsAtNextWait = f.App().machine.InGraphics();
    });
    // Esc and F10 leave the core list: the screen as they left it.
    if (f.Detail(1, {key, "Esc", "Esc"}) && waits < 2) graphicsAtNextWait = f.App().machine.InGraphics();
    EXPECT_FALSE(graphicsAtNextWait) << key;
  }
  // After the help the detail is drawn again on the graphics screen.
  Figured f(2);
  f.h.fx.WriteMinimalHelp();
  EXPECT_FALSE(f.Detail(1, {"F1", "Space"}));
  EXPECT_TRUE(f.App().machine.InGraphics());
  EXPECT_EQ(f.Pixel(340, 79), 15);
}

TEST(CoreDetailOutline, TheRecordPromptWorksOverTheGraphicsScreen) {
  Figured f(2);
  EXPECT_FALSE(f.Detail(1, {"R", "\"2\"", "Enter"}));
  EXPECT_EQ(f.h.Text(2, 5, 2), "P2");
  EXPECT_EQ(f.h.Text(18, 36, 16), "No figure       ");
  EXPECT_TRUE(f.App().machine.InGraphics());
}

// F7 with "DETAIL, graphics" prints each core's outline after its entry,
// drawn on the display's graphics screen; the detail then shows its own
// outline again.
TEST(CoreDetailOutline, ThePrintedDetailCarriesTheOutline) {
  Figured f(2);
  testsupport::FixtureDb scratch;
  f.App().output.printers.dest[0] = (scratch.Dir() / "lpt1.prn").string();
  EXPECT_FALSE(f.Detail(1, {"F7", "3"}));
  std::ifstream in(scratch.Dir() / "lpt1.prn", std::ios::binary);
  std::stringstream printed;
  printed << in.rdbuf();
  const std::string bytes = printed.str();
  size_t bands = 0;
  for (size_t p = bytes.find("\x1BL"); p != std::string::npos; p = bytes.find("\x1BL", p + 1)) ++bands;
  EXPECT_EQ(bands, 19u);  // 152 rows of the 640 x 350 viewport
  // The circle of radius 20 round (320, 79): its top pixel (320, 64) in the
  // band of rows 58-65, column 320.
  const size_t band8 = [&] {
    size_t p = bytes.find("\x1BL");
    for (int k = 0; k < 7; ++k) p = bytes.find("\x1BL", p + 1);
    return p;
  }();
  EXPECT_NE(bytes[band8 + 4 + 100 + 318] & (0x80 >> 6), 0);
  EXPECT_TRUE(f.App().machine.InGraphics());
  EXPECT_EQ(f.Pixel(340, 79), 15);
  EXPECT_EQ(f.h.Text(2, 5, 2), "P1");
}

// A figure number the figure file does not hold draws nothing but is named,
// so the user sees which figure the core asks for.
TEST(CoreDetailOutline, AFigureOutsideTheFigureFileLeavesTheViewportEmpty) {
  CoreListFixture f;
  f.Add(CoreBuilder("P1").Material(11, 0, 3).Form(6).Figure(7));
  f.h.fx.AddFigure(Bytes({16, 30}), Bytes({16, 20}));
  state::App& app = f.Open();
  app.config.displayMode = 2;
  db::LoadFigureDirectory(app.db, 2);
  EXPECT_FALSE(f.Detail(1, {}));
  EXPECT_EQ(f.h.Text(23, 2, 9), "FIGURE  7");
  // Nothing lit in the viewport but the label's glyphs on row 23 (pixel
  // rows 308-321).
  int lit = 0;
  const pc::Rect v = app.machine.graphics.Viewport();
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) lit += (y < 308 || y > 321) && app.machine.graphics.At(x, y) != 0;
  EXPECT_EQ(lit, 0);
}

}  // namespace
