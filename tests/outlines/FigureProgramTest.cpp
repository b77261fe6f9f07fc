// The figure interpreter: what each instruction tells a pen, what it draws
// on the graphics screen, and how it treats bytes that are not a whole
// instruction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "figures/FigureBounds.h"
#include "figures/FigureProgram.h"
#include "figures/ScreenPen.h"
#include "pc/GraphicsScreen.h"

namespace {

using figures::FigureScreen;

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// A pen that writes down every call: "M x,y" a move, "L x,y" a solid line,
// "S x,y/STYLE" a styled one, "C r" a circle, "A r s e" an arc (angles in
// hundredths), "P" a pause.
class RecordingPen : public figures::OutlinePen {
 public:
  explicit RecordingPen(pc::Point at) : at_(at) {}
  pc::Point Position() const override { return at_; }
  void MoveTo(pc::Point to) override { Note("M" + Xy(to)), at_ = to; }
  void StyledLineTo(pc::Point to, uint16_t style) override {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", style);
    Note(style == figures::kSolid ? "L" + Xy(to) : "S" + Xy(to) + "/" + hex);
    at_ = to;
  }
  void Circle(int r) override { Note("C" + std::to_string(r)); }
  void Arc(int r, double s, double e) override {
    Note("A" + std::to_string(r) + " " + std::to_string(std::lround(s * 100)) + " " +
         std::to_string(std::lround(e * 100)));
  }
  void Pause() override { Note("P"); }
  std::string log;

 private:
  static std::string Xy(pc::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  void Note(const std::string& s) { log += (log.empty() ? "" : " ") + s; }
  pc::Point at_;
};

std::string Log(const std::string& program, FigureScreen screen = FigureScreen::kEga) {
  RecordingPen pen({100, 50});
  figures::RunFigureProgram(program, screen, pen);
  return pen.log;
}

TEST(FigureProgram, EachNumericInstructionTellsThePen) {
  struct Case {
    std::string program;
    const char* log;  // from the pen at (100, 50), on the 640 x 350 screen
  };
  const Case cases[] = {
      {Bytes({5, 7}), "M100,57"},
      {Bytes({6, 7}), "M100,43"},
      {Bytes({7, 7}), "M93,50"},
      {Bytes({8, 7}), "M107,50"},
      {Bytes({9, 7}), "L100,57"},
      {Bytes({10, 7}), "L100,43"},
      {Bytes({11, 7}), "L93,50"},
      {Bytes({12, 7}), "L107,50"},
      {Bytes({13, 7}), "S107,50/9999"},
      {Bytes({14, 7}), "S100,43/AAAA"},
      {Bytes({17, 7}), "S93,50/9999"},
      {Bytes({21, 7}), "S100,57/AAAA"},
      {Bytes({15, 40, 20}), "L140,50 L140,70 L100,70 L100,50"},
      {Bytes({16, 30}), "C30"},
      {Bytes({18, 30, 10, 50}), "A30 50 250"},
      {Bytes({18, 30, 130, 140}), "A30 650 700"},  // above 2 pi: as given
      {Bytes({19}), "L103,47 M100,50 L103,53 M100,50 L118,50"},
      {Bytes({20}), "L136,86"},
      {Bytes({22}), "M106,44 L110,40"},
      {Bytes({23}), "M94,44 L90,40"},
      {Bytes({24}), "L104,46 M110,40"},
      {Bytes({25}), "L96,46 M90,40"},
      {Bytes({26}), "M106,44 L110,40 M100,50"},
      {Bytes({27}), "L104,46"},
      {Bytes({28}), "L104,54"},
      {Bytes({29}), "L96,54"},
      {Bytes({30}), "L96,46"},
      {Bytes({31}), "L100,41 M100,50 L104,46 M100,50 L96,46 M100,50 M100,51"},
      {Bytes({32}), "L100,59 M100,50 L104,54 M100,50 L96,54 M100,50 M100,49"},
      {Bytes({33}), "L118,50 M100,50 L103,47 M100,50 L103,53 M100,50 M99,50"},
      {Bytes({34}), "L82,50 M100,50 L97,47 M100,50 L97,53 M100,50 M101,50"},
      {Bytes({160}), "L95,50 M100,50 L105,50 M100,50 L100,46 M100,50 L100,54 M100,50"},
      {Bytes({161}), "L95,50 M100,50 L105,50 M100,50 L100,48 M100,50 L100,52 M100,50"},
      {Bytes({205}), "L100,48 M100,50 L100,52 M100,50 L104,50 M100,50 L96,50 M100,50"},
      {Bytes({200}), "P"},
      {Bytes({201, 10}), "L113,60"},
      {Bytes({202, 10}), "L113,40"},
      {Bytes({203, 10}), "L87,40"},
      {Bytes({204, 10}), "L87,60"},
  };
  for (const Case& c : cases) EXPECT_EQ(Log(c.program), c.log) << int(static_cast<uint8_t>(c.program[0]));
}

TEST(FigureProgram, TheStretchedDiagonalsGoFurtherAcrossOnTheTwoColourScreen) {
  EXPECT_EQ(Log(Bytes({201, 10}), FigureScreen::kCga), "L124,60");
  EXPECT_EQ(Log(Bytes({203, 5}), FigureScreen::kCga), "L88,45");
  EXPECT_EQ(Log(Bytes({202, 5}), FigureScreen::kEga), "L107,45");  // 6.5 rounds away from zero
}

TEST(FigureProgram, DimensionsPutAnArrowAtEachEndAndReturnThePen) {
  const std::string tick1 = "L95,60 M100,60 L105,60 M100,60 M100,59 L100,50 M100,59 L104,55 M100,59 L96,55 M100,59 M100,60";
  // 128: down n, arrow 1 (pointing down at the lower tick), up 2n, arrow 2.
  const std::string log = Log(Bytes({128, 10}));
  EXPECT_EQ(log.substr(0, 8), "M100,60 ");
  EXPECT_EQ(log.substr(8, tick1.size()), tick1);
  EXPECT_NE(log.find("M100,40 L95,40"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 8), " M100,50");
  // The horizontal ones: 129 inside (arrow 4 on the right), 131 outside.
  EXPECT_EQ(Log(Bytes({129, 30})).substr(0, 33), "M130,50 L130,45 M130,50 L130,55 M");
  EXPECT_NE(Log(Bytes({129, 30})).find("M129,50 L111,50"), std::string::npos);  // shaft inside
  EXPECT_NE(Log(Bytes({131, 30})).find("M131,50 L149,50"), std::string::npos);  // shaft outside
  EXPECT_NE(Log(Bytes({132, 10})).find("M100,61 L100,70"), std::string::npos);  // below the lower tick
}

TEST(FigureProgram, TheDashedCircleIsSixteenShortArcs) {
  const std::string log = Log(Bytes({35, 20}));
  EXPECT_EQ(log,
            "A20 0 10 A20 40 50 A20 80 90 A20 120 130 A20 160 170 A20 200 210 A20 240 250 A20 280 290 "
            "A20 320 330 A20 360 370 A20 400 410 A20 440 450 A20 480 490 A20 520 530 A20 560 570 "
            "A20 590 600");
}

TEST(FigureProgram, GlyphsRunTheirPenStrings) {
  EXPECT_EQ(Log("1"), "M100,53 L102,53 M100,53 L98,53 M100,53 L100,47 L99,48 M100,47 L100,50");
  EXPECT_EQ(Log("/"), "L103,47 M100,50 L97,53 M100,50");
  // Each glyph stays within a few pixels of the pen and leaves it near
  // where it started, so a label written after a dimension sits on it.
  for (char g : std::string("ABCDEFGHI0123456789/.d")) {
    figures::BoundsPen pen(FigureScreen::kEga, {100, 50}, 640, 350);
    figures::RunFigureProgram(std::string(1, g), FigureScreen::kEga, pen);
    ASSERT_TRUE(pen.Inked()) << g;
    EXPECT_GE(pen.MinX(), 96) << g;
    EXPECT_LE(pen.MaxX(), 104) << g;
    EXPECT_GE(pen.MinY(), 46) << g;
    EXPECT_LE(pen.MaxY(), 54) << g;
    EXPECT_LE(std::abs(pen.Position().x - 100) + std::abs(pen.Position().y - 50), 3) << g;
  }
}

TEST(FigureProgram, ListsTheLabelsAProgramDraws) {
  const struct {
    std::string program;
    const char* labels;
  } cases[] = {
      {"AB", "AB"},
      {"AA", "AA"},                                // each time it is drawn
      {"d/.09", "d/.09"},                          // every kind of glyph
      {Bytes({8, 'B', 'C'}), "C"},                 // mright 66: an argument, not a B
      {Bytes({18, 'D', 'E', 'F', 'G'}), "G"},      // arc takes three
      {Bytes({99, 'H'}), "H"},                     // an unknown byte takes none
      {"JcZ", ""},                                 // letters without a glyph
      {Bytes({'I', 15, 'E'}), "I"},                // rect cut short ends the program
      {Bytes({128, 20, 'E', 5}), "E"},             // mdown with no argument: cut short
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(figures::FigureLabels(c.program), c.labels) << c.program;
}

TEST(FigureProgram, SkipsAnUnknownByteWithoutTakingArguments) {
  EXPECT_EQ(Log(Bytes({99, 12, 5})), "L105,50");  // 99 ("c") is no instruction
  EXPECT_EQ(Log(Bytes({0, 255, 36, 130, 9, 2})), "L100,52");
  EXPECT_EQ(Log(""), "");
}

TEST(FigureProgram, AProgramCutShortStopsWithoutReadingPastItsEnd) {
  // The byte after the view would complete the rectangle.
  const std::string buffer = Bytes({12, 5, 15, 40, 20});
  EXPECT_EQ(Log(std::string(std::string_view(buffer).substr(0, 4))), "L105,50");
  EXPECT_EQ(Log(Bytes({18, 30, 10})), "");
  EXPECT_EQ(Log(Bytes({12})), "");
  // The instruction-by-instruction form says where the program ended.
  RecordingPen pen({0, 0});
  EXPECT_EQ(figures::RunFigureInstruction(Bytes({15, 1}), 0, FigureScreen::kCga, pen), 2u);
  EXPECT_EQ(figures::RunFigureInstruction(Bytes({99, 12, 1}), 0, FigureScreen::kCga, pen), 1u);
  EXPECT_EQ(pen.log, "");
}

// ---------------------------------------------------------------- on the screen

struct Screen {
  pc::GraphicsScreen g;
  explicit Screen(FigureScreen s) {
    g.Reset(640, s == FigureScreen::kCga ? 200 : 350, s == FigureScreen::kCga ? 2 : 16);
    g.MoveTo(300, 100);
  }
  void Draw(const std::string& program, FigureScreen s) {
    figures::ScreenPen pen(g, 15);
    figures::RunFigureProgram(program, s, pen);
  }
  int Lit() const {
    int n = 0;
    for (uint8_t p : g.Pixels()) n += p != 0;
    return n;
  }
};

TEST(FigureProgramOnScreen, Instruction201WithTenGoesThirteenOrTwentyFourAcross) {
  for (auto [s, across] : {std::pair{FigureScreen::kEga, 13}, std::pair{FigureScreen::kCga, 24}}) {
    Screen sc(s);
    sc.Draw(Bytes({201, 10}), s);
    EXPECT_EQ(sc.g.PenPosition(), (pc::Point{300 + across, 110}));
    EXPECT_NE(sc.g.Point(300, 100), 0);
    EXPECT_NE(sc.g.Point(300 + across, 110), 0);
    EXPECT_EQ(sc.g.Point(300 + across + 1, 110), 0);
    EXPECT_EQ(sc.Lit(), across + 1);  // one pixel per step across
  }
}

TEST(FigureProgramOnScreen, EveryGlyphDrawsItsPictureAndReturnsThePen) {
  // Each glyph drawn from the pen at (300, 100), on either screen (its
  // strokes are pixels, whatever the aspect): the 9 x 9 pixels round the
  // pen, the pen's own in the middle, as they look in a picture of them all.
  // Nothing is drawn outside them, and the pen ends where it started, so a
  // label sits on its dimension whatever comes after it.
  const struct {
    char glyph;
    const char* rows[9];
  } cases[] = {
      {'A', {".........",
             "....#....",
             "...#.#...",
             "..#...#..",
             ".#.....#.",
             ".#######.",
             ".#.....#.",
             ".#.....#.",
             "........."}},
      {'B', {".........",
             ".#####...",
             ".#....#..",
             ".#....#..",
             ".#####...",
             ".#....#..",
             ".#....#..",
             ".#####...",
             "........."}},
      {'C', {".........",
             "...#####.",
             "..#......",
             ".#.......",
             ".#.......",
             ".#.......",
             "..#......",
             "...#####.",
             "........."}},
      {'D', {".........",
             ".####....",
             ".#...#...",
             ".#....#..",
             ".#....#..",
             ".#....#..",
             ".#...#...",
             ".####....",
             "........."}},
      {'E', {".........",
             ".######..",
             ".#.......",
             ".#.......",
             ".####....",
             ".#.......",
             ".#.......",
             ".######..",
             "........."}},
      {'F', {".........",
             ".######..",
             ".#.......",
             ".#.......",
             ".####....",
             ".#.......",
             ".#.......",
             ".#.......",
             "........."}},
      {'G', {".........",
             "...###...",
             "..#...#..",
             ".#.......",
             ".#.......",
             ".#...###.",
             "..#....#.",
             "...####..",
             "........."}},
      {'H', {".........",
             "..#....#.",
             "..#....#.",
             "..#....#.",
             "..######.",
             "..#....#.",
             "..#....#.",
             "..#....#.",
             "........."}},
      {'I', {".........",
             "..#####..",
             "....#....",
             "....#....",
             "....#....",
             "....#....",
             "....#....",
             "..#####..",
             "........."}},
      {'0', {".........",
             "..######.",
             ".#....##.",
             ".#...#.#.",
             ".#..#..#.",
             ".#.#...#.",
             ".##....#.",
             ".######..",
             "........."}},
      {'1', {".........",
             "....#....",
             "...##....",
             "....#....",
             "....#....",
             "....#....",
             "....#....",
             "..#####..",
             "........."}},
      {'2', {".........",
             "..####...",
             ".#....#..",
             "......#..",
             "..####...",
             ".#.......",
             ".#.......",
             ".######..",
             "........."}},
      {'3', {".........",
             "..####...",
             "......#..",
             "......#..",
             "....##...",
             "......#..",
             "......#..",
             "..####...",
             "........."}},
      {'4', {".........",
             ".#..#....",
             ".#..#....",
             ".#..#....",
             ".#####...",
             "....#....",
             "....#....",
             "....#....",
             "........."}},
      {'5', {".........",
             "..#####..",
             "..#......",
             "..#####..",
             "......#..",
             "......#..",
             "......#..",
             "..#####..",
             "........."}},
      {'6', {".........",
             "....###..",
             "...#.....",
             "...####..",
             "...#...#.",
             "...#...#.",
             "...#...#.",
             "....###..",
             "........."}},
      {'7', {".........",
             "..#####..",
             "......#..",
             ".....#...",
             "....#....",
             "....#....",
             "....#....",
             "....#....",
             "........."}},
      {'8', {".........",
             "...###...",
             "..#...#..",
             "..#...#..",
             "...#.#...",
             "..#...#..",
             "..#...#..",
             "...###...",
             "........."}},
      {'9', {".........",
             ".#####...",
             "#....#...",
             "#....#...",
             ".#####...",
             ".....#...",
             ".....#...",
             ".....#...",
             "........."}},
      {'/', {".........",
             ".......#.",
             "......#..",
             ".....#...",
             "....#....",
             "...#.....",
             "..#......",
             ".#.......",
             "........."}},
      {'.', {".........",
             ".........",
             ".........",
             ".........",
             ".........",
             ".........",
             "....##...",
             "....##...",
             "........."}},
      {'d', {".........",
             ".....##..",
             "....#..#.",
             "....#..#.",
             ".....##..",
             ".........",
             ".........",
             ".........",
             "........."}},
  };
  for (const auto& c : cases)
    for (FigureScreen s : {FigureScreen::kEga, FigureScreen::kCga}) {
      Screen sc(s);
      sc.Draw(std::string(1, c.glyph), s);
      std::string seen, want;
      int inside = 0;
      for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
          const bool lit = sc.g.Point(300 + dx, 100 + dy) != 0;
          seen += lit ? '#' : '.';
          inside += lit;
        }
        seen += '\n';
        want += std::string(c.rows[dy + 4]) + '\n';
      }
      const char* screen = s == FigureScreen::kEga ? " ega" : " cga";
      EXPECT_EQ(seen, want) << c.glyph << screen;
      EXPECT_EQ(sc.Lit(), inside) << c.glyph << screen << ": ink outside the 9 x 9 pixels";
      EXPECT_EQ(sc.g.PenPosition(), (pc::Point{300, 100})) << c.glyph << screen;
    }
}

TEST(FigureProgramOnScreen, TheRectangleLeavesThePenWhereItStarted) {
  Screen sc(FigureScreen::kEga);
  sc.Draw(Bytes({15, 40, 20}), FigureScreen::kEga);
  EXPECT_EQ(sc.g.PenPosition(), (pc::Point{300, 100}));
  for (auto [x, y] : {std::pair{300, 100}, {340, 100}, {340, 120}, {300, 120}, {320, 100}, {300, 110}})
    EXPECT_EQ(sc.g.Point(x, y), 15) << x << "," << y;
  EXPECT_EQ(sc.g.Point(320, 110), 0);
  EXPECT_EQ(sc.Lit(), 2 * 40 + 2 * 20);
}

TEST(FigureProgramOnScreen, Instruction129PutsTicksThirtyEachSideAndArrowsPointingOutToThem) {
  Screen sc(FigureScreen::kCga);
  sc.Draw(Bytes({129, 30}), FigureScreen::kCga);
  EXPECT_EQ(sc.g.PenPosition(), (pc::Point{300, 100}));
  for (int side : {-1, 1}) {
    const int tick = 300 + 30 * side;
    for (int dy = -5; dy <= 5; ++dy) EXPECT_NE(sc.g.Point(tick, 100 + dy), 0) << side << " " << dy;
    // The shaft runs inwards from beside the tick, 18 pixels.
    EXPECT_NE(sc.g.Point(tick - side, 100), 0);
    EXPECT_NE(sc.g.Point(tick - 19 * side, 100), 0);
    EXPECT_EQ(sc.g.Point(tick - 20 * side, 100), 0);
    // The head's barbs point back inwards from its tip: the arrow points out.
    EXPECT_NE(sc.g.Point(tick - 4 * side, 97), 0);
    EXPECT_NE(sc.g.Point(tick - 4 * side, 103), 0);
    EXPECT_EQ(sc.g.Point(tick + 2 * side, 97), 0);
  }
  EXPECT_EQ(sc.g.Point(300, 100), 0);  // room for the letter at the pen
}

TEST(FigureProgramOnScreen, DashedAndDottedLinesFollowTheirPatternsFromThePen) {
  const struct {
    std::string program;
    int dx, dy;
    const char* pattern;  // from the pen along the line
  } cases[] = {
      {Bytes({13, 19}), 1, 0, "10011001100110011001"},
      {Bytes({17, 19}), -1, 0, "10011001100110011001"},
      {Bytes({14, 19}), 0, -1, "10101010101010101010"},
      {Bytes({21, 19}), 0, 1, "10101010101010101010"},
      {Bytes({12, 19}), 1, 0, "11111111111111111111"},
  };
  for (const auto& c : cases) {
    Screen sc(FigureScreen::kEga);
    sc.Draw(c.program, FigureScreen::kEga);
    std::string seen;
    for (int i = 0; i < 20; ++i) seen += sc.g.Point(300 + i * c.dx, 100 + i * c.dy) ? '1' : '0';
    EXPECT_EQ(seen, c.pattern) << int(static_cast<uint8_t>(c.program[0]));
    EXPECT_EQ(sc.g.PenPosition(), (pc::Point{300 + 19 * c.dx, 100 + 19 * c.dy}));
  }
}

TEST(FigureProgramOnScreen, TheDashedCircleLeavesGapsRoundTheCircle) {
  Screen dashed(FigureScreen::kEga), whole(FigureScreen::kEga);
  dashed.Draw(Bytes({35, 100}), FigureScreen::kEga);
  whole.Draw(Bytes({16, 100}), FigureScreen::kEga);
  EXPECT_EQ(dashed.g.PenPosition(), (pc::Point{300, 100}));
  // The ring at radius 100 (73 down): dashes at 0 and 5.95 radians, gaps at
  // 0.25 and 6.15.
  auto at = [](double a) { return std::pair{300 + static_cast<int>(std::lround(100 * std::cos(a))),
                                            100 - static_cast<int>(std::lround(73 * std::sin(a)))}; };
  auto inkNear = [&](double a) {
    int n = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) n += dashed.g.Point(at(a).first + dx, at(a).second + dy) != 0;
    return n;
  };
  for (double a : {0.05, 0.45, 5.95}) EXPECT_GT(inkNear(a), 0) << a;
  for (double a : {0.25, 0.65, 6.15}) EXPECT_EQ(inkNear(a), 0) << a;
  // About a quarter of the circle: 16 pieces of 0.1 radians out of 6.28.
  EXPECT_GT(dashed.Lit() * 100, whole.Lit() * 20);
  EXPECT_LT(dashed.Lit() * 100, whole.Lit() * 35);
}

TEST(FigureProgramOnScreen, AnArcOfAFullTurnOrMoreIsTheWholeCircle) {
  Screen arc(FigureScreen::kCga), circle(FigureScreen::kCga);
  arc.Draw(Bytes({18, 40, 0, 130}), FigureScreen::kCga);
  circle.Draw(Bytes({16, 40}), FigureScreen::kCga);
  EXPECT_EQ(arc.g.Pixels(), circle.g.Pixels());
  // Both angles above 2 pi: only their directions count.
  Screen high(FigureScreen::kCga), low(FigureScreen::kCga);
  high.Draw(Bytes({18, 40, 130, 160}), FigureScreen::kCga);
  low.g.Arc(300, 100, 40, 6.5 - 2 * std::numbers::pi, 8.0 - 2 * std::numbers::pi, 15);
  EXPECT_EQ(high.g.Pixels(), low.g.Pixels());
  EXPECT_GT(high.Lit(), 0);
  EXPECT_LT(high.Lit(), circle.Lit() / 2);
}

}  // namespace
