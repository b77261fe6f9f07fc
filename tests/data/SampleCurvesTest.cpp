// The sample's curves: every frame the graphs draw is used, a loss record
// holds a family of three curves with its legend, a third of the materials
// or more have curves, and each curve has the shape of its kind on real
// materials (permeability falling past the Curie point, loss rising with
// flux density, ...), inside its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "db/Curves.h"
#include "db/Database.h"
#include "tools/DatabaseBuild.h"

namespace {

using testsupport::AppHarness;

struct Point {
  float x, y;
};

// One curve of a record: its points and, in a family, its label.
struct OneCurve {
  std::vector<Point> points;
  float label = 0;
};

struct SampleCurve {
  std::string material;  // the material's title, for messages
  int curieTemperature = 0;
  int number = 0;  // 1-10
  db::CurveRecord record;
  std::vector<OneCurve> curves;  // the record split at its separators
};

// Splits a record's body as the graph screen reads it.
std::vector<OneCurve> Split(const db::CurveRecord& c) {
  const std::vector<uint8_t> bytes = db::EncodeCurve(c);
  db::CurveCursor in(bytes);
  std::vector<OneCurve> out(1);
  while (const std::optional<db::CurveStep> s = in.Next()) {
    if (s->kind == db::CurveStep::Kind::kSeparator) continue;
    if (!s->IsPair()) {
      out.back().label = s->label;  // of the curve the separator ended, or of the last
      continue;
    }
    if (s->startsCurve && s->entry > 1) out.emplace_back();
    // A point left out or one that ends the plot is kept as well, so that
    // the tests below, which want every point inside its frame, see it.
    out.back().points.push_back({s->x, s->y});
  }
  return out;
}

const std::vector<SampleCurve>& SampleCurves(int* materials = nullptr) {
  static int count = 0;
  static const std::vector<SampleCurve> all = [] {
    AppHarness h;
    std::vector<std::string> errors;
    EXPECT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", h.fx.Dir(), errors));
    EXPECT_TRUE(h.StartUp());
    db::Database& d = h.App().db;
    count = d.materialCount;
    std::vector<SampleCurve> out;
    for (int r = 1; r <= d.materialCount; ++r) {
      db::ReadMaterial(d, r);
      for (int k = 1; k <= db::kCurveCount; ++k) {
        SampleCurve s;
        if (!db::ReadCurve(d, k, s.record)) continue;
        s.material = d.codes.VendorName(d.material.vendorCode) + " " + db::MaterialDisplayName(d, d.material);
        s.curieTemperature = d.material.curieTemperature;
        s.number = k;
        s.curves = Split(s.record);
        out.push_back(std::move(s));
      }
    }
    return out;
  }();
  if (materials != nullptr) *materials = count;
  return all;
}

std::string Name(const SampleCurve& s) { return s.material + " curve " + std::to_string(s.number); }

TEST(SampleCurves, EveryFrameIsUsedByTheCurveNumberItSuits) {
  std::set<int> kinds;
  for (const SampleCurve& s : SampleCurves()) {
    const int kind = s.record.frameKind;
    kinds.insert(kind);
    std::set<int> suits;
    switch (s.number) {
      case 8: suits = {8, 9, 10}; break;
      case 10: suits = {11}; break;
      default: suits = {s.number};
    }
    EXPECT_TRUE(suits.count(kind)) << Name(s) << " has frame " << kind;
  }
  EXPECT_EQ(kinds, (std::set<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(SampleCurves, ALossRecordHoldsAFamilyOfThreeLabelledCurves) {
  bool found = false;
  for (const SampleCurve& s : SampleCurves()) {
    if (s.curves.size() < 3 || s.record.frameKind != 8) continue;
    found = true;
    for (const OneCurve& c : s.curves) EXPECT_GT(c.label, 0) << Name(s);
  }
  EXPECT_TRUE(found);
}

TEST(SampleCurves, AThirdOfTheMaterialsHaveCurves) {
  int materials = 0;
  const std::vector<SampleCurve>& all = SampleCurves(&materials);
  std::set<std::string> with;
  for (const SampleCurve& s : all) with.insert(s.material);
  EXPECT_GE(3 * static_cast<int>(with.size()), materials);
}

TEST(SampleCurves, EveryPointLiesInsideItsFrame) {
  for (const SampleCurve& s : SampleCurves())
    for (const OneCurve& c : s.curves)
      for (const Point& p : c.points) {
        EXPECT_TRUE(p.x >= s.record.horizontalMin && p.x <= s.record.horizontalMax) << Name(s) << " x " << p.x;
        EXPECT_TRUE(p.y >= s.record.verticalMin && p.y <= s.record.verticalMax) << Name(s) << " y " << p.y;
      }
}

// x grows from point to point and y never falls, rising overall: a curve
// may run level for a while (a loss factor at low frequencies, a saturated
// magnetization).
// The loss of a rising curve at flux density `b`, read on straight lines
// between its points on the log-log axes; nullopt outside its range.
std::optional<double> LossAt(const std::vector<Point>& pts, double b) {
  for (size_t i = 1; i < pts.size(); ++i) {
    if (b < pts[i - 1].x || b > pts[i].x) continue;
    const double t = (std::log(b) - std::log(pts[i - 1].x)) / (std::log(pts[i].x) - std::log(pts[i - 1].x));
    return std::exp(std::log(pts[i - 1].y) + t * (std::log(pts[i].y) - std::log(pts[i - 1].y)));
  }
  return std::nullopt;
}

bool Rising(const std::vector<Point>& pts) {
  for (size_t i = 1; i < pts.size(); ++i)
    if (!(pts[i].x > pts[i - 1].x && pts[i].y >= pts[i - 1].y)) return false;
  return pts.size() >= 2 && pts.back().y > pts.front().y;
}
bool FallingOrLevel(const std::vector<Point>& pts) {
  for (size_t i = 1; i < pts.size(); ++i)
    if (!(pts[i].x > pts[i - 1].x && pts[i].y <= pts[i - 1].y)) return false;
  return pts.size() >= 2;
}

TEST(SampleCurves, EachCurveHasTheShapeOfItsKind) {
  for (const SampleCurve& s : SampleCurves()) {
    const std::vector<Point>& pts = s.curves.front().points;
    const auto peak = std::max_element(pts.begin(), pts.end(), [](Point a, Point b) { return a.y < b.y; });
    switch (s.number) {
      case 1:  // loss factor rises with frequency
        EXPECT_TRUE(Rising(pts)) << Name(s);
        break;
      case 3: {  // permeability peaks below the Curie point and is all but gone past it
        EXPECT_LT(peak->x, s.curieTemperature) << Name(s);
        EXPECT_GE(pts.back().x, s.curieTemperature) << Name(s);
        EXPECT_LT(pts.back().y, peak->y / 20) << Name(s);
        break;
      }
      case 4:  // amplitude permeability rises from its initial 100 % with the flux density
        EXPECT_NEAR(pts.front().y, 100, 5) << Name(s);
        EXPECT_GT(peak->y, 120) << Name(s);
        break;
      case 5:  // DC bias only ever lowers the permeability, from its initial 100 %
        EXPECT_NEAR(pts.front().y, 100, 5) << Name(s);
        EXPECT_TRUE(FallingOrLevel(pts)) << Name(s);
        EXPECT_LE(pts.back().y, 50) << Name(s);
        break;
      case 6:  // permeability rolls off at high frequency
        EXPECT_LT(pts.back().y, pts.front().y / 2) << Name(s);
        break;
      case 7: {  // B rises ever more slowly towards saturation
        EXPECT_TRUE(Rising(pts)) << Name(s);
        for (size_t i = 2; i < pts.size(); ++i) {
          const float before = (pts[i - 1].y - pts[i - 2].y) / (pts[i - 1].x - pts[i - 2].x);
          const float now = (pts[i].y - pts[i - 1].y) / (pts[i].x - pts[i - 1].x);
          EXPECT_LE(now, before * 1.001f) << Name(s) << " at " << pts[i].x;
        }
        break;
      }
      case 8:  // loss rises with flux density; higher frequencies lie further left, listed first
        for (size_t k = 0; k < s.curves.size(); ++k) {
          EXPECT_TRUE(Rising(s.curves[k].points)) << Name(s) << " #" << k;
          if (k > 0) {
            EXPECT_LT(s.curves[k].label, s.curves[k - 1].label) << Name(s);
            // Further left: at a flux density both curves reach, the curve of
            // the higher frequency has the higher loss.
            const std::vector<Point>& higher = s.curves[k - 1].points;
            const std::vector<Point>& lower = s.curves[k].points;
            const double from = std::max(higher.front().x, lower.front().x);
            const double to = std::min(higher.back().x, lower.back().x);
            ASSERT_LT(from, to) << Name(s) << ": curves #" << k - 1 << " and #" << k << " share no flux density";
            const double b = std::sqrt(from * to);
            EXPECT_GT(LossAt(higher, b).value_or(0), LossAt(lower, b).value_or(0))
                << Name(s) << " at " << b << " G, curves #" << k - 1 << " and #" << k;
          }
        }
        break;
      case 10:  // saturation falls as the temperature rises
        EXPECT_TRUE(FallingOrLevel(pts)) << Name(s);
        break;
      default:
        ADD_FAILURE() << Name(s) << ": the sample has no curve of this number";
    }
  }
}

}  // namespace
