// Pictures of sample figures, as the outline viewer draws them from the
// sample database, pinned by a hash of the figure viewport's pixels. Each
// expected hash was taken after looking at the picture (the scripted mode's
// Png token, then a picture viewer) and finding it right; the comment says
// what it shows. A figure changed on purpose needs its picture looked at
// again: on a mismatch the test writes it to the build folder for that.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "AppHarness.h"
#include "frontends/headless/PngWriter.h"
#include "frontends/headless/ScreenImage.h"
#include "outlines/OutlineViewer.h"
#include "tools/DatabaseBuild.h"

namespace {

using testsupport::AppHarness;

// FNV-1a over the viewport's pixels, row by row.
uint64_t ViewportHash(const pc::GraphicsScreen& g) {
  uint64_t h = 1469598103934665603ull;
  const pc::Rect v = g.Viewport();
  for (int y = v.y1; y <= v.y2; ++y)
    for (int x = v.x1; x <= v.x2; ++x) {
      h ^= g.At(x, y);
      h *= 1099511628211ull;
    }
  return h;
}

struct Picture {
  int figure;
  bool ega;
  uint64_t hash;
  const char* shows;
};

const Picture kPictures[] = {
    {1, true, 14258241983799375765ull, "E core half: the E legs down with its two windows, the side view with the hidden "
                 "window dashed, A over the top, B to the right, C under the side view, D left, E and F below"},
    {2, false, 15771019520440796644ull, "pot core pair: the top view's wall cut by a wire slot left and right, G beside the right "
                   "slot, the post, its hole and a cross; the section with the windows and the hole dotted, B's "
                   "ticks on its top and bottom"},
    {2, true, 4772853733138638078ull, "pot core pair on the 640 x 350 screen: as on the 640 x 200 one, with F's "
                  "ticks on the left window's top and bottom lines"},
    {11, true, 5041199750520816861ull, "EFD core half on the 640 x 350 screen: as on the 640 x 200 one, with B's ticks on "
                   "the front view's top and bottom, C's on the leg faces' and G's on the centre leg's"},
    {3, false, 46387766576076092ull, "toroid: two concentric rings (round on the display) with a centre cross, the side "
                  "view with the hole dotted, B over it, A under it, C to its right"},
    {4, true, 11219510994972615376ull, "RM core pair: the front view with its two windows; the top view with the post, a cross, the "
                  "window dashed and the outer legs' sides dashed from the edges to it, G across the right leg"},
    {7, false, 14403106648244917844ull, "PQ core pair: the front view; the top view with the post and the two outer legs under the "
                   "plates, their inner faces dotted and their sides dashed, G across the right leg"},
    {8, true, 5140699069842927097ull, "EP core pair: the front view with the cavity and the post dotted; the mating face with the "
                  "round cavity breaking through the front, the post in it with D, G from the back face down to "
                  "the post's axis beside the cavity, C to the right"},
    {9, true, 1978679895552699397ull, "EI core set: the E on its I, B over the E alone, D left, E under the I between the outer legs' "
                  "inner faces, F under it across the centre leg; the side view with C"},
    {11, false, 15576318140023194868ull, "EFD core half: the front view with E under it between the outer legs' inner faces; the leg "
                    "faces with the flat centre leg off the middle, G over it and F under the view"},
    {12, true, 2465984899791289514ull, "EER core half: the E front view, and the leg faces with the round centre leg, its "
                  "cross and the two outer legs' curved inner faces meeting the outline's top and bottom"},
    {13, true, 15516689520755471854ull, "planar E core with plate: D left of the E, B right, E under the plate between the outer "
                   "legs' inner faces and F under it; the side view with G beside the plate and C under it"},
    {14, false, 16983174686487516785ull, "drum core: two flanges joined by the winding core, A over the top flange, C across "
                   "the core, D left of it, B right; the top view ring with the core dashed and a cross"},
};

TEST(FigurePictures, SampleFiguresLookAsTheyWereFoundRight) {
  AppHarness h;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", h.fx.Dir(), errors));
  for (const Picture& p : kPictures) {
    h.fe.SetCaps({p.ega ? frontends::Adapter::kEga : frontends::Adapter::kCga});
    ASSERT_TRUE(h.StartUp());
    h.App().helpMissing = true;
    h.Keys({"R", "\"" + std::to_string(p.figure) + "\"", "Enter"});
    h.Run([](state::App& app) { outlines::OutlineViewer(app); });
    ASSERT_EQ(h.App().outlines.lastFigure, p.figure);
    const pc::GraphicsScreen& g = h.App().machine.graphics;
    ASSERT_EQ(g.Height(), p.ega ? 350 : 200);
    const uint64_t hash = ViewportHash(g);
    EXPECT_EQ(hash, p.hash) << "figure " << p.figure << (p.ega ? " ega" : " cga") << " should show: " << p.shows;
    if (hash != p.hash) {
      const std::string file = std::string(CORVANE_BINARY_DIR) + "/figure-" + std::to_string(p.figure) +
                               (p.ega ? "-ega" : "-cga") + ".png";
      std::string error;
      frontends::headless::WritePng(frontends::headless::ScreenImage(h.App().machine), file, &error);
      ADD_FAILURE() << "look at " << file << error;
    }
  }
}

// Dimension ticks lie on the lines they measure to: in the column `x` (of
// the figure area) the line at row `line` is drawn and nothing follows it
// on the rows up to `clearTo`, where a tick a pixel off would show.
TEST(FigurePictures, DimensionTicksLieOnTheirLines) {
  const struct {
    int figure;
    bool ega;
    int x, line, clearTo;
    const char* what;
  } cases[] = {
      {2, true, 412, 100, 108, "F at the bottom of the left window"},
      {2, false, 565, 63, 75, "B at the bottom of the section (640 x 200)"},
      {2, false, 529, 63, 75, "the section's bottom line, level with B's tick (640 x 200)"},
      {11, true, 486, 96, 100, "G at the bottom of the centre leg, beside its arrow"},
      {11, true, 340, 97, 110, "B at the bottom of the front view"},
      {11, true, 590, 117, 125, "C at the bottom of the leg faces"},
  };
  AppHarness h;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", h.fx.Dir(), errors));
  for (const auto& c : cases) {
    h.fe.SetCaps({c.ega ? frontends::Adapter::kEga : frontends::Adapter::kCga});
    ASSERT_TRUE(h.StartUp());
    h.App().helpMissing = true;
    h.Keys({"R", "\"" + std::to_string(c.figure) + "\"", "Enter"});
    h.Run([](state::App& app) { outlines::OutlineViewer(app); });
    const pc::GraphicsScreen& g = h.App().machine.graphics;
    const pc::Rect v = g.Viewport();
    EXPECT_NE(g.At(v.x1 + c.x, v.y1 + c.line), 0) << c.what;
    for (int y = c.line + 1; y <= c.clearTo; ++y) EXPECT_EQ(g.At(v.x1 + c.x, v.y1 + y), 0) << c.what << " row " << y;
  }
}

}  // namespace
