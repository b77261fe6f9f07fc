// A fixture for the graph screens: curve records built from points and
// families, a small database of materials that carry them, opened the way
// start-up opens it with a chosen display, and helpers that run the chooser
// or PlotGraph alone and read back what they drew.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "catalogue/MaterialSelection.h"
#include "db/ByteFile.h"
#include "db/Curves.h"
#include "db/Records.h"
#include "graphs/GraphChooser.h"
#include "graphs/GraphFrames.h"
#include "graphs/PlotGraph.h"
#include "state/App.h"
#include "state/Resets.h"
#include "ui/Furniture.h"

namespace graphs_test {

using testsupport::AppHarness;
using testsupport::MaterialBuilder;

using Points = std::vector<std::pair<float, float>>;

// A record of one curve.
inline db::CurveRecord Curve(int kind, float yMin, float yMax, float xMin, float xMax, const Points& points) {
  db::CurveRecord c;
  c.frameKind = static_cast<uint8_t>(kind);
  c.verticalMin = yMin;
  c.verticalMax = yMax;
  c.horizontalMin = xMin;
  c.horizontalMax = xMax;
  c.entryCount = static_cast<uint8_t>(points.size());
  for (const auto& [x, y] : points) {
    c.body.push_back(x);
    c.body.push_back(y);
  }
  return c;
}

// A record of a family of curves, each with its label, laid out by hand:
// the points of the first curve; for each further one a separator point
// below both minima, the label of the curve before and its own points; the
// last label at the end.
inline db::CurveRecord Family(int kind, float yMin, float yMax, float xMin, float xMax,
                              const std::vector<std::pair<float, Points>>& curves) {
  db::CurveRecord c = Curve(kind, yMin, yMax, xMin, xMax, {});
  int entries = 0;
  for (size_t k = 0; k < curves.size(); ++k) {
    if (k > 0) c.body.insert(c.body.end(), {xMin / 2, yMin / 2, curves[k - 1].first});
    for (const auto& [x, y] : curves[k].second) c.body.insert(c.body.end(), {x, y});
    entries += static_cast<int>(curves[k].second.size());
  }
  c.body.push_back(curves.back().first);
  c.entryCount = static_cast<uint8_t>(entries);
  return c;
}

// The TDK ferrites give names enough: material k (0-25).
inline MaterialBuilder Tdk(int k) { return MaterialBuilder(15, 0, k).Mu(2000).Bsat(5000).Curie(200); }

inline constexpr int kVgaGrid = 8, kVgaBack = 7, kVgaCurve = 9;  // the 640 x 350 screen's colours

struct GraphFixture {
  AppHarness h;

  int Add(const db::MaterialEntry& m) { return h.fx.AddMaterial(m); }

  // Writes the database and opens it with `displayMode` (0 text only, 1 the
  // 640 x 200 screen, 2 the 640 x 350 one); every material selected.
  state::App& Open(int displayMode) {
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    state::App& app = h.NewApp();
    h.fx.Open(app.db);
    app.config.displayMode = displayMode;
    state::ResetMaterialSelection(app);
    app.activeSection = state::Section::kMaterials;
    return app;
  }
  state::App& App() { return h.App(); }

  // The chooser from currentMaterial, with `keys`; true when it returned.
  bool Chooser(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { graphs::GraphChooser(app); });
  }

  bool OnGraphScreen() { return App().machine.InGraphics() && h.Text(25, 1, 16) == "\x1A\x18\x19\x1B  P to Print"; }
  bool OnChooser() {
    return !App().machine.InGraphics() && h.Text(24, 1, 32) == "Pg-up, Pg-dn; for new materials.";
  }
  // The colour of a screen pixel.
  int Pixel(int x, int y) { return App().machine.graphics.At(x, y); }
};

// PlotGraph alone on a cleared graphics screen: the record written to a
// file, read back as the graph screen reads it, drawn from the plot origin
// in the chooser's colours.
struct Plot {
  AppHarness h;
  bool ega;
  pc::Point origin;

  explicit Plot(const db::CurveRecord& record, bool onEga = true)
      : ega(onEga), origin(onEga ? pc::Point{170, 258} : pc::Point{170, 147}) {
    h.fx.WriteRaw("curve.db2", db::EncodeCurve(record));
    state::App& app = h.App();
    app.machine.SetMode(ega ? pc::VideoMode::Graphics640x350 : pc::VideoMode::Graphics640x200);
    ui::SetColor(app, kVgaGrid, kVgaBack);
    app.machine.Cls();
    app.machine.graphics.MoveTo(origin.x, origin.y);
    db::ByteFile file;
    if (!file.Open(h.fx.Path("curve.db2"))) throw std::runtime_error("curve.db2 cannot be opened");
    const std::vector<uint8_t> bytes = db::ReadCurveBytes(file, 0);
    db::CurveCursor in(bytes);
    const graphs::GraphFrame* frame = graphs::FrameOfKind(record.frameKind);
    if (frame == nullptr) throw std::runtime_error("no frame of kind " + std::to_string(record.frameKind));
    graphs::PlotGraph(app, in, graphs::PlotFrameOf(*frame, ega));
    endOffset = static_cast<int64_t>(in.Offset());
  }

  std::string Text(int row, int col, int len) const { return h.Text(row, col, len); }
  std::string Row(int row) const { return h.Row(row); }
  int Pixel(int x, int y) { return h.App().machine.graphics.At(x, y); }
  pc::Point Pen() { return h.App().machine.graphics.PenPosition(); }
  // How many pixels of the screen have `colour`.
  int Count(int colour) {
    int n = 0;
    for (uint8_t p : h.App().machine.graphics.Pixels()) n += p == colour;
    return n;
  }

  int64_t endOffset = 0;  // where the reading stopped in the record
};

}  // namespace graphs_test
