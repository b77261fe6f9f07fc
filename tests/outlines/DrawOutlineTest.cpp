// DrawOutline on the program's screen: it clears the figure viewport, starts
// the pen at the screen's start point, draws in white on the sixteen-colour
// screen, and its pause instruction waits for a key.
#include "outlines/DrawOutline.h"

#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "ui/Furniture.h"

namespace {

using testsupport::AppHarness;

struct Screen {
  AppHarness h;
  explicit Screen(int displayMode) {
    h.App().config.displayMode = displayMode;
    h.App().look.fgColor = 2;
    ui::SetColor(h.App(), 2, 0);
    EXPECT_TRUE(outlines::OpenFigureScreen(h.App()));
    ui::PrintAt(h.App(), 1, 1, "TITLE");   // above the viewport
    ui::PrintAt(h.App(), 18, 36, "TEXT");  // inside it
    h.App().machine.graphics.PSet(5, 5, 7);
  }
  pc::Machine& M() { return h.App().machine; }
  int Lit() {
    int n = 0;
    const pc::Rect v = M().graphics.Viewport();
    for (int y = v.y1; y <= v.y2; ++y)
      for (int x = v.x1; x <= v.x2; ++x) n += M().graphics.At(x, y) != 0;
    return n;
  }
};

TEST(DrawOutline, AnEmptyProgramOnlyClearsTheViewport) {
  for (int mode : {1, 2}) {
    Screen s(mode);
    ASSERT_GT(s.Lit(), 0);
    outlines::DrawOutline(s.h.App(), "");
    EXPECT_EQ(s.Lit(), 0) << mode;
    EXPECT_EQ(s.h.Text(1, 1, 5), "TITLE");
    EXPECT_EQ(s.h.Text(18, 36, 4), "    ");  // its cells went with the pixels
    EXPECT_NE(s.M().graphics.At(0, s.M().graphics.Viewport().y1), 0);  // the border stays
  }
}

TEST(DrawOutline, StartsThePenAtTheScreensStartPoint) {
  const struct {
    int mode, x, y, colour;
  } cases[] = {{1, 320, 45, 1}, {2, 320, 79, 15}};
  for (const auto& c : cases) {
    Screen s(c.mode);
    outlines::DrawOutline(s.h.App(), std::string("\x0c\x02", 2));  // right 2
    EXPECT_EQ(s.M().graphics.Point(c.x, c.y), c.colour);
    EXPECT_EQ(s.M().graphics.Point(c.x + 2, c.y), c.colour);
    EXPECT_EQ(s.M().graphics.Point(c.x - 1, c.y), 0);
    EXPECT_EQ(s.Lit(), 3);
  }
}

TEST(DrawOutline, TheSixteenColourScreenTurnsTheColoursWhite) {
  Screen ega(2);
  outlines::DrawOutline(ega.h.App(), "");
  EXPECT_EQ(ega.M().text.Foreground(), 15);
  EXPECT_EQ(ega.M().text.Background(), 0);
  Screen cga(1);
  outlines::DrawOutline(cga.h.App(), "");
  EXPECT_EQ(cga.M().text.Foreground(), 2);
}

TEST(DrawOutline, PauseWaitsForAKeyAndDrawsOnAfterIt) {
  Screen s(2);
  int waits = 0, litAtWait = -1;
  s.h.fe.OnWait([&](const pc::TextScreen&) {
    ++waits;
    litAtWait = s.Lit();
  });
  s.h.Keys({"x"});
  EXPECT_TRUE(s.h.Run([](state::App& app) { outlines::DrawOutline(app, std::string("\x0c\x02\xc8\x09\x04", 5)); }));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(litAtWait, 3);  // the line before the pause
  EXPECT_EQ(s.Lit(), 3 + 4);
}

TEST(DrawOutline, DoesNothingOnTheTextScreen) {
  AppHarness h;
  EXPECT_FALSE(outlines::OpenFigureScreen(h.App()));  // displayMode 0
  outlines::DrawOutline(h.App(), std::string("\x0c\x02", 2));
  EXPECT_FALSE(h.App().machine.InGraphics());
  EXPECT_EQ(h.App().machine.graphics.Pixels().size(), 0u);
}

}  // namespace
