// The bounds pen of the database check against the graphics screen: the
// box round the ink it records must be the box round the pixels the screen
// lights, for every instruction and for the sample's figures, or the check
// would pass a figure the screen clips (or refuse one it shows whole).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figures/FigureBounds.h"
#include "figures/FigureProgram.h"
#include "figures/ScreenPen.h"
#include "pc/GraphicsScreen.h"
#include "pc/PenCommands.h"
#include "tools/FigureAssembler.h"

namespace {

using figures::FigureScreen;

struct Box {
  bool inked = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
  if (!b.inked) return o << "(nothing)";
  return o << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// The program drawn on a whole screen with no viewport, from `start`.
Box ScreenBox(const std::string& program, FigureScreen s, pc::Point start) {
  pc::GraphicsScreen g;
  g.Reset(640, s == FigureScreen::kCga ? 200 : 350, s == FigureScreen::kCga ? 2 : 16);
  g.MoveTo(start.x, start.y);
  figures::ScreenPen pen(g, 15);
  figures::RunFigureProgram(program, s, pen);
  Box b;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      if (!g.At(x, y)) continue;
      if (!b.inked) b = {true, x, y, x, y};
      b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
      b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
    }
  return b;
}

Box PenBox(const std::string& program, FigureScreen s, pc::Point start) {
  figures::BoundsPen pen(s, start, 640, 350);
  figures::RunFigureProgram(program, s, pen);
  if (!pen.Inked()) return {};
  return {true, pen.MinX(), pen.MinY(), pen.MaxX(), pen.MaxY()};
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(FigureBounds, RecordsThePixelsTheScreenLightsForEveryInstruction) {
  std::vector<std::string> programs;
  for (const figures::FigureInstruction& ins : figures::FigureInstructions()) {
    for (int n : {1, 2, 7, 16, 17, 33, 60}) {
      std::string p(1, static_cast<char>(ins.opcode));
      for (int i = 0; i < ins.argumentCount; ++i) p.push_back(static_cast<char>(i == 0 ? n : n * (i + 2) % 90));  // rectangles stay on the screen
      programs.push_back(p);
    }
  }
  for (char g : std::string("ABCDEFGHI0123456789/.d")) programs.push_back(std::string(1, g));
  // Arcs from and to many angles, across 0 and past 2 pi.
  for (int r : {1, 3, 20, 61, 90})
    for (int a : {0, 7, 31, 40, 63, 94, 110, 125, 126, 200})
      for (int b : {0, 5, 32, 62, 90, 124, 127, 255}) programs.push_back(Bytes({18, r, a, b}));
  // Dotted and dashed lines whose last pixel falls in a gap of the pattern.
  for (int n = 1; n <= 18; ++n)
    for (int op : {13, 14, 17, 21}) programs.push_back(Bytes({op, n}));

  for (FigureScreen s : {FigureScreen::kCga, FigureScreen::kEga}) {
    const pc::Point start{320, s == FigureScreen::kCga ? 100 : 175};
    for (const std::string& p : programs)
      EXPECT_EQ(PenBox(p, s, start), ScreenBox(p, s, start))
          << (s == FigureScreen::kCga ? "cga" : "ega") << " opcode " << int(static_cast<uint8_t>(p[0]))
          << " size " << p.size() << " arg " << (p.size() > 1 ? int(static_cast<uint8_t>(p[1])) : -1);
  }
}

TEST(FigureBounds, AgreesWithTheScreenOnTheSampleFigures) {
  std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/data/figures.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<db::FigureEntrySource> figures;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::AssembleFigures(text.str(), "figures.txt", figures, errors)) << errors[0];
  ASSERT_FALSE(figures.empty());
  for (size_t k = 0; k < figures.size(); ++k) {
    for (FigureScreen s : {FigureScreen::kCga, FigureScreen::kEga}) {
      const figures::FigureArea a = figures::FigureAreaOf(s);
      const std::string& p = s == FigureScreen::kCga ? figures[k].cga : figures[k].ega;
      const Box pen = PenBox(p, s, {a.penX, a.penY});
      EXPECT_EQ(pen, ScreenBox(p, s, {a.penX, a.penY})) << "figure " << k + 1;
      // ... and, being accepted, it lies inside its viewport.
      EXPECT_TRUE(pen.inked);
      EXPECT_GE(pen.x1, 0);
      EXPECT_GE(pen.y1, 0);
      EXPECT_LT(pen.x2, a.Width());
      EXPECT_LT(pen.y2, a.Height());
    }
  }
}

TEST(FigureBounds, FollowsAbsoluteMovesOfThePenCommands) {
  figures::BoundsPen pen(FigureScreen::kEga, {10, 10}, 638, 161);
  pc::RunPenCommands("BM600,100M637,160", pen);
  EXPECT_FALSE(pen.Outside().has_value());
  EXPECT_EQ(pen.MaxX(), 637);
  EXPECT_EQ(pen.MinX(), 600);
  pc::RunPenCommands("M+1,0", pen);
  ASSERT_TRUE(pen.Outside().has_value());
  EXPECT_EQ(*pen.Outside(), (pc::Point{638, 160}));
}

TEST(FigureBounds, TraceNamesTheInstructionThatFirstInksOutside) {
  // A move past the edge inks nothing; the line back does, from outside.
  const std::string program = Bytes({5, 60, 8, 10, 10, 30, 99, 12, 1});
  EXPECT_FALSE(figures::TraceFigure(program, FigureScreen::kEga).has_value());
  const auto cga = figures::TraceFigure(program, FigureScreen::kCga);
  ASSERT_TRUE(cga.has_value());
  EXPECT_EQ(cga->instructionOffset, 4u);
  EXPECT_EQ(cga->x, 330);
  EXPECT_EQ(cga->y, 105);
  // A program cut short inside an instruction is traced up to there only.
  EXPECT_FALSE(figures::TraceFigure(Bytes({16}), FigureScreen::kCga).has_value());
}

}  // namespace
