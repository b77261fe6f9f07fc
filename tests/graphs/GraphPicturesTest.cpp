// Whole graph screens, one of each axis scheme, checked against pixel hashes.
// Each expected hash was taken after looking at the picture and finding it
// right (the comment over each case says what it shows); a change that moves
// a single pixel changes the hash, so look at the new picture before taking
// its hash. CORVANE_PICTURE_DIR=DIR writes every picture there as a PNG to
// look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontends/headless/PngWriter.h"
#include "frontends/headless/ScreenImage.h"
#include "GraphFixture.h"

namespace {

using graphs_test::Curve;
using graphs_test::Family;
using graphs_test::GraphFixture;
using graphs_test::Tdk;

// FNV-1a over the pixels, row by row.
uint64_t PixelHash(const pc::GraphicsScreen& g) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t p : g.Pixels()) {
    h ^= p;
    h *= 1099511628211ull;
  }
  return h;
}

void Keep(const pc::Machine& m, const std::string& name) {
  const char* dir = std::getenv("CORVANE_PICTURE_DIR");
  if (dir == nullptr || *dir == '\0' || name.empty()) return;
  std::string error;
  EXPECT_TRUE(frontends::headless::WritePng(frontends::headless::ScreenImage(m),
                                            (std::filesystem::path(dir) / (name + ".png")).string(), &error))
      << error;
}

// How many pixels of colour `colour` the text row `row` (14 pixel rows on
// the 640 x 350 screen) holds.
int ColourInTextRow(const pc::GraphicsScreen& g, int row, uint8_t colour) {
  const auto& px = g.Pixels();
  const size_t from = static_cast<size_t>((row - 1) * 14 * g.Width());
  const size_t to = static_cast<size_t>(row * 14 * g.Width());
  int n = 0;
  for (size_t i = from; i < to && i < px.size(); ++i) n += px[i] == colour;
  return n;
}

// A material (H5A) with a curve of each scheme, on the display asked for.
struct Pictures : GraphFixture {
  explicit Pictures(int displayMode) {
    Add(Tdk(0)
            .Curve(3, Curve(3, 0, 5000, -50, 250,
                            {{-40, 1500}, {0, 2000}, {25, 2700}, {60, 3300}, {100, 3900}, {140, 3400},
                             {170, 2600}, {190, 1500}, {200, 400}, {205, 20}, {220, 5}}))
            .Curve(5, Curve(5, 0, 100, 1, 1000, {{1, 100}, {10, 97}, {30, 80}, {50, 58}, {100, 30}, {200, 12},
                                                 {500, 4}, {1000, 2}}))
            .Curve(8, Family(8, 0.01f, 10000, 10, 10000,
                             {{100000, {{200, 1.7f}, {500, 17}, {1000, 95}, {2000, 520}, {3000, 1400}}},
                              {50000, {{200, 0.7f}, {500, 7}, {1000, 40}, {2000, 220}, {3000, 600}}},
                              {25000, {{200, 0.3f}, {500, 3}, {1000, 17}, {2000, 95}, {3000, 260}}}})));
    Open(displayMode);
  }
  uint64_t Show(const std::string& key, const std::string& name) {
    Chooser({key});
    EXPECT_TRUE(OnGraphScreen()) << name;
    Keep(App().machine, name);
    return PixelHash(App().machine.graphics);
  }
};

// The frame titles come after the plot, in the curve's light blue (9), not
// the frame's dark grey (8); the material's title above them stays grey.
TEST(GraphPictures, TheFrameTitlesAreInTheCurvesColourOnTheSixteenColourScreen) {
  for (const char* kind : {"3", "5", "8"}) {
    Pictures p(2);
    p.Show(kind, "");
    const pc::GraphicsScreen& g = p.App().machine.graphics;
    EXPECT_GT(ColourInTextRow(g, 3, 9), 100) << kind;  // the frame's title
    EXPECT_EQ(ColourInTextRow(g, 3, 8), 0) << kind;
    EXPECT_EQ(ColourInTextRow(g, 1, 9), 0) << kind;  // the material's
    EXPECT_GT(ColourInTextRow(g, 1, 8), 100) << kind;
  }
}

TEST(GraphPictures, LinearAxes) {
  // Kind 3 on the 640 x 350 screen, light grey: the title row, "Permeability
  // vs Temperature" over a dark grey frame of 10 by 5 divisions, y numbers
  // 0 to 5000 in steps of 1000 at its left, x numbers -50.0, 10, 70, 130,
  // 190, 250.0 below it, "Permeability" at the left and "Temperature,°C"
  // below, these three in light blue. The light blue curve rises from 1500 at -40 °C to 3900 at 100 °C,
  // then falls steeply to the bottom edge at about 205 °C; the key line at
  // the bottom.
  Pictures p(2);
  EXPECT_EQ(p.Show("3", "linear-ega"), 13071435421078027910u);
}

TEST(GraphPictures, LogarithmicXAxis) {
  // Kind 5 on the 640 x 350 screen: "Initial Permeability vs DC Bias", three
  // decades 1E+00 to 1E+03 across, each with its nine grid lines crowding to
  // the right, ten divisions up with numbers 0, 20 ... 100 every second
  // one, "Permeability" / "in % of initial" at the left, "DC Magnetizing
  // Force" / "Oersteds" below. The curve stays near 100 % up to 10 Oe, falls
  // through 58 % at 50 Oe and 30 % at 100 Oe and flattens out near 2 % at
  // the right edge. The frame's texts are light blue, as the curve.
  Pictures p(2);
  EXPECT_EQ(p.Show("5", "logx-ega"), 9370048027187855100u);
}

TEST(GraphPictures, LogarithmicAxesWithAFamily) {
  // Kind 8 on the 640 x 350 screen: "Core Loss vs Flux Density", three
  // decades across (1E+01 to 1E+04), six up (1E-02, 1E+00, 1E+02, 1E+04
  // numbered), "Core Loss" / "mW/cm^3" at the left, "Flux Density" /
  // "Gauss" below. Three parallel straight blue lines rise from 200 G to
  // 3000 G, the 100 kHz one leftmost; at the right "Data, left" / "to
  // right" and the legend 100. kHz, 50. kHz, 25. kHz on rows 8 to 10, all
  // of the frame's texts light blue.
  Pictures ega(2);
  EXPECT_EQ(ega.Show("8", "logxy-ega"), 9309781751493172687u);
  // The same on the 640 x 200 screen, white on black and squeezed: the
  // horizontal lines of each decade's upper steps run together into bands,
  // the texts in the 8 x 8 font.
  Pictures cga(1);
  EXPECT_EQ(cga.Show("8", "logxy-cga"), 12890901047333406700u);
}

}  // namespace
