// PlotGraph: the scale numbers of each axis scheme, the legend of a family
// of curves, the mapping of values to pixels on logarithmic and linear axes,
// and the values that end a plot or are left out of it.
#include "graphs/PlotGraph.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "GraphFixture.h"

namespace {

using graphs_test::Curve;
using graphs_test::Family;
using graphs_test::kVgaBack;
using graphs_test::kVgaCurve;
using graphs_test::kVgaGrid;
using graphs_test::Plot;

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// ---- scale numbers ------------------------------------------------------------

TEST(PlotGraph, Kind3XNumbersTakeADecimalBelowTenAndAreWholeAbove) {
  const struct {
    float xMin, xMax;
    const char* min;       // row 20, columns 18-24
    const char* inner[4];  // columns 28, 36, 43, 51, three each
    const char* max;       // columns 57-62
  } cases[] = {
      {-50, 150, "  -50.0", {"-10", " 30", " 70", "110"}, " 150.0"},
      {0, 25, "    0.0", {"5.0", " 10", " 15", " 20"}, "  25.0"},
      // "#.#" has no room for a minus sign before one digit: -5 is whole.
      {-25, 0, "  -25.0", {"-20", "-15", "-10", " -5"}, "   0.0"},
      {0, 2, "    0.0", {"0.4", "0.8", "1.2", "1.6"}, "   2.0"},
  };
  for (const auto& c : cases) {
    Plot p(Curve(3, 0, 5000, c.xMin, c.xMax, {{c.xMin, 100}}));
    EXPECT_EQ(p.Text(20, 18, 7), c.min) << c.xMin << ".." << c.xMax;
    const int cols[] = {28, 36, 43, 51};
    for (int k = 0; k < 4; ++k) {
      const std::string want = c.inner[k];
      EXPECT_EQ(p.Text(20, cols[k], static_cast<int>(want.size())), want) << c.xMin << ".." << c.xMax << " #" << k;
    }
    EXPECT_EQ(p.Text(20, 57, 6), c.max) << c.xMin << ".." << c.xMax;
    // Nothing stands before the minimum's field.
    EXPECT_EQ(p.Text(20, 1, 17), Blanks(17));
  }
}

TEST(PlotGraph, LinearYNumbersStandAtEveryFifth) {
  Plot p(Curve(3, 0, 5000, -50, 150, {{0, 1000}}));
  const struct {
    int row;
    const char* text;
  } rows[] = {{19, "    0"}, {16, " 1000"}, {13, " 2000"}, {10, " 3000"}, {7, " 4000"}, {4, " 5000"}};
  for (const auto& r : rows) EXPECT_EQ(p.Text(r.row, 17, 5), r.text) << r.row;
  EXPECT_EQ(p.Text(18, 17, 5), Blanks(5));
}

TEST(PlotGraph, LogXFrameNumbersStandAtEachDecade) {
  Plot p(Curve(5, 0, 100, 1, 1000, {{1, 100}}));
  EXPECT_EQ(p.Row(20).substr(19, 43), "1E+00       1E+01        1E+02        1E+03");
  EXPECT_EQ(p.Text(19, 17, 5), "    0");
  EXPECT_EQ(p.Text(4, 17, 5), "  100");
}

TEST(PlotGraph, Kind8NumbersStandOnRows19To4AndColumns20To58Only) {
  Plot p(Curve(8, 0.01f, 10000, 10, 10000, {{100, 1}}));
  const struct {
    int row;
    const char* text;
  } ys[] = {{19, "1E-02"}, {14, "1E+00"}, {9, "1E+02"}, {4, "1E+04"}};
  for (int row = 4; row <= 19; ++row) {
    std::string want = Blanks(21);
    for (const auto& y : ys)
      if (y.row == row) want.replace(15, 5, y.text);
    EXPECT_EQ(p.Text(row, 1, 21), want) << "row " << row;
  }
  std::string row20 = Blanks(80);
  row20.replace(19, 5, "1E+01");
  row20.replace(32, 5, "1E+02");
  row20.replace(45, 5, "1E+03");
  row20.replace(57, 5, "1E+04");
  EXPECT_EQ(p.Row(20), row20);
}

TEST(PlotGraph, LogYNumbersFollowTheDecadesOfEachFrame) {
  // Kind 1: three decades of y and four of x; kind 6: two of y.
  Plot one(Curve(1, 1, 1000, 1000, 1e7f, {{1e4f, 10}}));
  EXPECT_EQ(one.Text(14, 16, 5), "1E+01");
  EXPECT_EQ(one.Text(9, 16, 5), "1E+02");
  EXPECT_EQ(one.Text(11, 16, 5), Blanks(5));
  EXPECT_EQ(one.Row(20).substr(19, 43), "1E+03    1E+04     1E+05    1E+06     1E+07");
  Plot six(Curve(6, 100, 10000, 1e4f, 1e8f, {{1e5f, 1000}}));
  EXPECT_EQ(six.Text(11, 16, 5), "1E+03");
  EXPECT_EQ(six.Text(9, 16, 5), Blanks(5));
  EXPECT_EQ(six.Text(14, 16, 5), Blanks(5));
}

// ---- the legend -----------------------------------------------------------------

TEST(PlotGraph, AFamilyOfThreeCurvesGetsThreeLegendRows) {
  const db::CurveRecord family = Family(8, 0.01f, 10000, 10, 10000,
                                        {{25000, {{500, 3}, {1000, 17}}},
                                         {50000, {{500, 7}, {1000, 40}}},
                                         {100000, {{500, 17}, {1000, 95}}}});
  Plot p(family);
  EXPECT_EQ(p.Text(8, 65, 10), "   25. kHz");
  EXPECT_EQ(p.Text(9, 65, 10), "   50. kHz");
  EXPECT_EQ(p.Text(10, 65, 10), "  100. kHz");
  EXPECT_EQ(p.Text(11, 65, 10), Blanks(10));
  EXPECT_EQ(p.Text(7, 65, 10), Blanks(10));
  EXPECT_EQ(p.Text(5, 64, 10), "Data, left");
  EXPECT_EQ(p.Text(6, 64, 8), "to right");
  // The last label was read: the whole record, and not a byte more.
  EXPECT_EQ(p.endOffset, static_cast<int64_t>(db::EncodeCurve(family).size()));
}

TEST(PlotGraph, LabelsBelow1000AreInHertz) {
  Plot p(Family(9, 1, 10000, 100, 10000, {{400, {{500, 3}, {1000, 17}}}, {1500, {{500, 7}, {1000, 40}}}}));
  EXPECT_EQ(p.Text(8, 65, 10), "  400.  Hz");
  EXPECT_EQ(p.Text(9, 65, 10), "    2. kHz");
}

TEST(PlotGraph, ALegendLongerThanTheScreenStopsAboveTheKeyLine) {
  std::vector<std::pair<float, graphs_test::Points>> curves;
  for (int k = 0; k < 20; ++k) curves.push_back({1000.0f * static_cast<float>(20 - k), {{100, 1}, {1000, 10}}});
  const db::CurveRecord family = Family(8, 0.01f, 10000, 10, 10000, curves);
  Plot p(family);
  EXPECT_EQ(p.Text(8, 65, 10), "   20. kHz");
  EXPECT_EQ(p.Text(24, 65, 10), "    4. kHz");  // the 17th curve
  EXPECT_EQ(p.Row(25), Blanks(80));
  EXPECT_EQ(p.endOffset, static_cast<int64_t>(db::EncodeCurve(family).size()));  // every label read
}

TEST(PlotGraph, ARecordOfNoEntriesDrawsItsFrameAlone) {
  Plot p(Curve(8, 0.01f, 10000, 10, 10000, {}));
  EXPECT_EQ(p.Count(kVgaCurve), 0);
  EXPECT_GT(p.Count(kVgaGrid), 0);
  EXPECT_EQ(p.endOffset, 18);
  EXPECT_EQ(p.Pen(), p.origin);
}

TEST(PlotGraph, ASingleCurveHasNoLegend) {
  Plot p(Curve(8, 0.01f, 10000, 10, 10000, {{500, 3}, {1000, 17}}));
  EXPECT_EQ(p.Text(8, 65, 10), Blanks(10));
  EXPECT_EQ(p.Text(5, 64, 10), Blanks(10));
}

// ---- mapping ----------------------------------------------------------------------

TEST(PlotGraph, LogMappingPutsXMinOnTheLeftEdgeAndTenTimesOnTheFirstDecadeLine) {
  // Kind 8 on the 640 x 350 screen: decades of 102 pixels across (29, 20,
  // 14, 9 and five of 6) and 35 up (10, 7, 5, 3 and five of 2).
  const pc::Point o{170, 258};
  const graphs::PlotMapping map(graphs::PlotFrameOf(*graphs::FrameOfKind(8), true), o, 10, 10000, 0.01f, 10000);
  EXPECT_EQ(map.Width(), 306);
  EXPECT_EQ(map.Height(), 210);
  EXPECT_EQ(map.Map(10, 0.01f), o);
  EXPECT_EQ(map.Map(100, 0.1f), (pc::Point{o.x + 102, o.y - 35}));
  EXPECT_EQ(map.Map(10000, 10000), (pc::Point{o.x + 306, o.y - 210}));
  // 2 x xMin: 0.301 of a decade, a little right of the first grid line of
  // the decade (0.28, pixel 29) and well left of the second (49).
  EXPECT_EQ(map.Map(20, 0.01f), (pc::Point{o.x + 31, o.y}));
  // Nothing for a value a logarithmic axis cannot show.
  EXPECT_FALSE(map.Map(0, 1).has_value());
  EXPECT_FALSE(map.Map(100, 0).has_value());
  EXPECT_FALSE(map.Map(-5, 1).has_value());
}

TEST(PlotGraph, TheCurveLandsOnTheGridWhereTheMappingSays) {
  // A vertical segment at 2 x xMin and a horizontal one at 10 x yMin, drawn
  // as a family so that the two do not join.
  Plot p(Family(8, 0.01f, 10000, 10, 10000, {{1, {{20, 1}, {20, 100}}}, {2, {{10, 0.1f}, {100, 0.1f}}}}));
  const int x2 = 170 + 31;  // 2 x xMin
  EXPECT_EQ(p.Pixel(x2, 150), kVgaCurve);
  EXPECT_EQ(p.Pixel(x2 - 1, 150), kVgaBack);
  EXPECT_EQ(p.Pixel(170 + 29, 150), kVgaGrid);  // the first grid line of the decade
  EXPECT_EQ(p.Pixel(x2 + 1, 150), kVgaBack);
  // yMin x 10 is the first decade line up; the line runs on it from xMin to
  // the first decade line across.
  for (int x : {170, 200, 272}) EXPECT_EQ(p.Pixel(x, 258 - 35), kVgaCurve) << x;
  EXPECT_EQ(p.Pixel(273, 258 - 35), kVgaGrid);
  EXPECT_EQ(p.Pen(), (pc::Point{272, 223}));
}

TEST(PlotGraph, LinearMappingSpreadsTheLimitsOverTheFrame) {
  const pc::Point o{170, 147};
  const graphs::PlotMapping map(graphs::PlotFrameOf(*graphs::FrameOfKind(3), false), o, -50, 150, 0, 5000);
  EXPECT_EQ(map.Width(), 300);
  EXPECT_EQ(map.Height(), 120);
  EXPECT_EQ(map.Map(-50, 0), o);
  EXPECT_EQ(map.Map(150, 5000), (pc::Point{470, 27}));
  EXPECT_EQ(map.Map(-40, 2500), (pc::Point{185, 87}));
  // Equal limits cannot be mapped.
  const graphs::PlotMapping flat(graphs::PlotFrameOf(*graphs::FrameOfKind(3), false), o, 0, 0, 0, 5000);
  EXPECT_FALSE(flat.Map(0, 100).has_value());
}

// ---- values that end a plot or are left out ------------------------------------

TEST(PlotGraph, ANegativeEntryStopsThePlotAtOnce) {
  const graphs::PlotMapping map(graphs::PlotFrameOf(*graphs::FrameOfKind(8), true), {170, 258}, 10, 10000, 0.01f,
                                10000);
  const pc::Point a = *map.Map(100, 1), b = *map.Map(1000, 100), d = *map.Map(5000, 1000);
  for (const auto& [x, y] : {std::pair<float, float>{-1, 10}, {2000, -3}}) {
    Plot p(Curve(8, 0.01f, 10000, 10, 10000, {{100, 1}, {1000, 100}, {x, y}, {5000, 1000}}));
    EXPECT_EQ(p.Pixel(a.x, a.y), kVgaCurve);
    EXPECT_EQ(p.Pixel(b.x, b.y), kVgaCurve);
    EXPECT_NE(p.Pixel(d.x, d.y), kVgaCurve);
    EXPECT_EQ(p.Pen(), b);
    EXPECT_EQ(p.endOffset, 1 + 17 + 3 * 8);  // nothing read after it
    EXPECT_EQ(p.Text(8, 65, 10), Blanks(10));
  }
  // A first point below 0 draws nothing at all.
  Plot first(Curve(8, 0.01f, 10000, 10, 10000, {{-100, 1}, {1000, 100}}));
  EXPECT_EQ(first.Count(kVgaCurve), 0);
}

TEST(PlotGraph, ANegativeEntryAfterASeparatorLeavesTheLegendUnfinished) {
  Plot p(Family(8, 0.01f, 10000, 10, 10000, {{25000, {{500, 3}, {1000, 17}}}, {50000, {{500, 7}, {-1, 40}}}}));
  EXPECT_EQ(p.Text(8, 65, 10), "   25. kHz");
  EXPECT_EQ(p.Text(9, 65, 10), Blanks(10));
  EXPECT_EQ(p.Text(5, 64, 10), Blanks(10));
  EXPECT_EQ(p.Text(6, 64, 8), Blanks(8));
}

TEST(PlotGraph, LinearFramesDrawNegativeValues) {
  const graphs::PlotMapping map(graphs::PlotFrameOf(*graphs::FrameOfKind(3), true), {170, 258}, -50, 150, 0, 5000);
  Plot p(Curve(3, 0, 5000, -50, 150, {{-40, 1500}, {0, 2000}, {25, 2700}}));
  const pc::Point cold = *map.Map(-40, 1500);
  EXPECT_EQ(p.Pixel(cold.x, cold.y), kVgaCurve);
  EXPECT_EQ(p.Pen(), *map.Map(25, 2700));
}

// A point a logarithmic axis cannot show is dropped: the picture is the one
// of the record without it.
TEST(PlotGraph, AZeroOnALogarithmicAxisIsLeftOutOfTheCurve) {
  const struct {
    int kind;
    float yMin, yMax, xMin, xMax;
    graphs_test::Points with, without;
  } cases[] = {
      // Two logarithmic axes: a zero inside, at either coordinate.
      {8, 0.01f, 10000, 10, 10000, {{100, 1}, {0, 50}, {1000, 100}, {2000, 0}, {3000, 900}},
       {{100, 1}, {1000, 100}, {3000, 900}}},
      // The first point: the curve starts at the next one.
      {8, 0.01f, 10000, 10, 10000, {{0, 1}, {100, 10}, {1000, 100}}, {{100, 10}, {1000, 100}}},
      // A logarithmic x axis only.
      {5, 0, 100, 1, 1000, {{0, 100}, {10, 90}, {100, 50}}, {{10, 90}, {100, 50}}},
      {5, 0, 100, 1, 1000, {{1, 100}, {10, 90}, {0, 70}, {100, 50}}, {{1, 100}, {10, 90}, {100, 50}}},
  };
  for (const auto& c : cases) {
    Plot with(Curve(c.kind, c.yMin, c.yMax, c.xMin, c.xMax, c.with));
    Plot without(Curve(c.kind, c.yMin, c.yMax, c.xMin, c.xMax, c.without));
    EXPECT_GT(with.Count(kVgaCurve), 0) << "kind " << c.kind;
    EXPECT_TRUE(with.h.App().machine.graphics.Pixels() == without.h.App().machine.graphics.Pixels())
        << "kind " << c.kind << ", " << c.with.size() << " points";
    EXPECT_EQ(with.Pen(), without.Pen());
    EXPECT_EQ(with.Text(8, 65, 10), Blanks(10));  // not taken for a separator
  }
}

TEST(PlotGraph, TheTwoColourScreenDrawsTheCurveLit) {
  Plot p(Curve(3, 0, 5000, -50, 150, {{-40, 1500}, {100, 3900}}), false);
  EXPECT_EQ(p.Pixel(170, 147), 1);  // the frame's corner
  EXPECT_EQ(p.Pixel(171, 146), 0);
  EXPECT_EQ(p.Pen(), (pc::Point{395, 53}));
  EXPECT_EQ(p.Pixel(395, 53), 1);
}

// The frame table and the reading of the records agree on the kinds.
TEST(GraphFrames, EveryKindOfAnAxisSchemeHasAFrameAndNoOtherKindHasOne) {
  for (int kind = 0; kind <= 255; ++kind)
    EXPECT_EQ(graphs::FrameOfKind(kind) != nullptr, db::AxisSchemeOf(kind) != db::AxisScheme::kNone) << kind;
}

TEST(PlotGraph, DecadesAreTheSumsOfTheirNineRoundedSteps) {
  // Worked out by hand from the nine fractions of a decade.
  const struct {
    int d, decade;
  } cases[] = {{75, 76}, {102, 100}, {103, 102}, {152, 155}, {22, 20}, {36, 35}, {40, 42}, {104, 107}};
  for (const auto& c : cases) EXPECT_EQ(graphs::LogDecade(c.d), c.decade) << c.d;
}

}  // namespace

// ---- damaged records -------------------------------------------------------------

namespace {

// Records no builder writes: values that are not numbers, infinite or huge,
// equal or upside-down limits, and bodies of random singles. PlotGraph must
// draw what it can, keep the pen in the 16-bit range and never read past
// what a record of its entry count can hold.
TEST(PlotGraph, DamagedRecordsAreDrawnAsFarAsTheyGoAndReadNoFurther) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<db::CurveRecord> records;
  for (int kind : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    records.push_back(Curve(kind, nan, 100, 1, 1000, {{10, 10}, {100, 50}}));
    records.push_back(Curve(kind, 1, 1, 1, 1, {{1, 1}, {2, 2}}));
    records.push_back(Curve(kind, 100, 1, -5, -10, {{10, 10}, {-100, 50}}));
    records.push_back(Curve(kind, 1, 1000, 10, 10000, {{inf, 10}, {1e30f, 1e-30f}, {nan, nan}, {20, -inf}}));
    records.push_back(Curve(kind, 0, 1e38f, 0, 1e38f, {{1e38f, 1e38f}, {0, 0}}));
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-2000, 20000);
  for (int r = 0; r < 120; ++r) {
    db::CurveRecord c = Curve(1 + r % 11, 1, 1000, 10, 10000, {});
    c.entryCount = static_cast<uint8_t>(rng() % 256);
    // Separators everywhere: singles below the minima are common.
    for (size_t i = 0; i < db::CurveMaxBodySingles(c.entryCount) + 4; ++i) c.body.push_back(any(rng) / 100);
    if (c.frameKind != 2) records.push_back(c);
  }
  for (const db::CurveRecord& c : records) {
    for (bool ega : {true, false}) {
      Plot p(c, ega);
      const pc::Point pen = p.Pen();
      EXPECT_TRUE(pen.x >= -32768 && pen.x <= 32767 && pen.y >= -32768 && pen.y <= 32767);
      EXPECT_LE(p.endOffset, 1 + 17 + 4 * static_cast<int64_t>(db::CurveMaxBodySingles(c.entryCount)))
          << "kind " << int{c.frameKind} << ", " << int{c.entryCount} << " entries";
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(p.Row(row).size(), 80u);
    }
  }
}

}  // namespace
