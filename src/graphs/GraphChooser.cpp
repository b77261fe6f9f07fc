// The graph chooser and the graph screen; see GraphChooser.h.
#include "graphs/GraphChooser.h"

#include <array>
#include <string>
#include <vector>

#include "catalogue/MaterialValues.h"
#include "db/ByteFile.h"
#include "db/Curves.h"
#include "db/Database.h"
#include "graphs/GraphFrames.h"
#include "graphs/PlotGraph.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "state/OutputState.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Menus.h"

namespace graphs {

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 10;
constexpr int kTitleEnd = 70;  // the title row is blanked up to this column

const std::array<const char*, db::kCurveCount> kCurveLabels = {
    "1-rel loss factor vs freq",   "2-rel loss factor vs temp",     "3-initial perm vs temp",
    "4-perm vs ac flux density",   "5-perm vs dc bias",             "6-permeability vs frequency",
    "7-static magetization curves", "8-loss vs flux density",       "9-loss vs temp",
    "A-Flux Density vs temp"};

// ---- positions ----------------------------------------------------------------

// The next selected position after `p`, from the first again after the last;
// Size() + 1 when nothing is selected.
int NextWrapping(const catalogue::ViewList& view, int p) {
  const int next = view.NextAfter(p);
  return next <= view.Size() ? next : view.NextAfter(0);
}

// The previous selected position before `p`, from the last again before the
// first; 0 when nothing is selected.
int PrevWrapping(const catalogue::ViewList& view, int p) {
  const int prev = view.PrevBefore(p);
  return prev >= 1 ? prev : view.Last();
}

// The material the chooser and the graph screen show: the one at a selected
// position of the view, or a record the view does not hold, standing just
// before `position`.
struct Place {
  int position = 0;
  int outsideRecord = 0;  // above 0: this record, not the view's
};

int RecordOf(const catalogue::ViewList& view, const Place& at) {
  return at.outsideRecord > 0 ? at.outsideRecord : view.Record(at.position);
}

// The next (step 1) or previous (step -1) selected material, wrapping. From
// an outside record the next is the one at or after the position it stands
// before; with nothing selected the record stays.
void StepMaterial(const catalogue::ViewList& view, Place& at, int step) {
  const int from = at.outsideRecord > 0 && step > 0 ? at.position - 1 : at.position;
  const int to = step > 0 ? NextWrapping(view, from) : PrevWrapping(view, from);
  if (view.Record(to) == 0) return;  // only an outside record gets here
  at = Place{to, 0};
}

bool HasCurve(const db::MaterialRecord& m, int k) { return m.curveOffset[static_cast<size_t>(k - 1)] != 0; }

// The curve after (step 1) or before (step -1) `pick` that the material has,
// wrapping between 10 and 1; `pick` itself when it is the only one.
int StepCurve(const db::MaterialRecord& m, int pick, int step) {
  for (int i = 1; i <= db::kCurveCount; ++i) {
    const int k = ((pick - 1 + step * i) % db::kCurveCount + db::kCurveCount) % db::kCurveCount + 1;
    if (HasCurve(m, k)) return k;
  }
  return pick;
}

// ---- drawing ------------------------------------------------------------------

// The material's title centred on row 1: from column (80 - length) / 2,
// a half rounded to the even column; blanks after it up to column 70.
void PrintCentredTitle(state::App& app) {
  const std::string title = catalogue::MaterialTitle(app.db, app.db.material);
  const int room = pc::TextScreen::kCols - static_cast<int>(title.size());
  int col = room / 2;
  if (room % 2 != 0 && col % 2 != 0) col += 1;
  if (col < 1) col = 1;
  std::string line = title;
  const int end = col + static_cast<int>(line.size());
  if (end <= kTitleEnd) line.append(static_cast<size_t>(kTitleEnd + 1 - end), ' ');
  ui::PrintAt(app, 1, col, line);
}

// The chooser screen and its menu; returns the key that closed the menu.
std::string ChooserScreen(state::App& app) {
  ui::SetNormal(app);
  app.machine.text.Clear();
  app.machine.text.ShowCursor(false);
  PrintCentredTitle(app);
  ui::PrintAt(app, 24, 1, "Pg-up, Pg-dn; for new materials.  Point-n-shoot or type number to display ");
  ui::PrintAt(app, 25, 1, "starred graph.  F1 for HELP.  F10 to exit");
  std::vector<std::string> entries;
  for (int k = 1; k <= db::kCurveCount; ++k)
    entries.push_back(std::string(HasCurve(app.db.material, k) ? "*" : " ") + kCurveLabels[static_cast<size_t>(k - 1)]);
  return ui::PopupMenu(app, 0, 7, {7, 24, 10, 29}, app.graphs.graphPick, entries, "Show Graph", "123456789A");
}

// The plot origin, the frame's lower-left corner: 150 pixels left of and 47
// (640 x 200) or 83 (640 x 350) pixels below the centre of the screen.
pc::Point PlotOrigin(bool ega) { return ega ? pc::Point{170, 258} : pc::Point{170, 147}; }

// The graph screen for curve graphPick of the material record `record`.
// False, with the screen left as it was, when material.db2 cannot be read.
bool GraphScreen(state::App& app, int record) {
  db::ReadMaterial(app.db, record);
  std::vector<uint8_t> bytes;
  {
    db::ByteFile curves;  // open only while the record is read
    if (!curves.Open(db::DataPath(app.db, db::kMaterial2))) return false;
    const int32_t offset = app.db.material.curveOffset[static_cast<size_t>(app.graphs.graphPick - 1)];
    bytes = db::ReadCurveBytes(curves, offset);
  }
  db::CurveCursor in(bytes);
  const int kind = in.Header().frameKind;

  pc::Machine& m = app.machine;
  const bool ega = app.config.displayMode == 2;
  ui::SetNormal(app);
  m.SetMode(ega ? pc::VideoMode::Graphics640x350 : pc::VideoMode::Graphics640x200);
  if (ega) {
    ui::SetColor(app, 8, 7);
    m.Cls();
  }
  m.text.ShowCursor(false);
  const pc::Point origin = PlotOrigin(ega);
  m.graphics.MoveTo(origin.x, origin.y);
  PrintCentredTitle(app);
  ui::PrintAt(app, 25, 1, "\x1A\x18\x19\x1B  P to Print");
  if (const GraphFrame* frame = FrameOfKind(kind)) {
    // The titles after the plot, in the colour it leaves (9 on the
    // 640 x 350 screen once a curve is drawn).
    PlotGraph(app, in, PlotFrameOf(*frame, ega));
    PrintFrameTexts(app, *frame);
  }
  return true;
}

void TextMode(state::App& app) {
  ui::SetNormal(app);
  if (app.machine.InGraphics()) app.machine.SetMode(pc::VideoMode::Text);
}

// What the graph screen's key asks for.
enum class AfterGraph { kChooser, kLeave };

// Shows graphs of the material `at` until a key asks for the chooser or for
// leaving; `at` follows the material keys.
AfterGraph GraphLoop(state::App& app, Place& at) {
  const catalogue::ViewList& view = app.materials.materialView;
  int& pick = app.graphs.graphPick;
  for (;;) {
    if (!GraphScreen(app, RecordOf(view, at))) {
      ui::ErrorBuzz(app);
      return AfterGraph::kChooser;
    }
    const std::string key = ui::GetKey(app);
    if (key == "P") {
      // The output menu prints the graph that is on the screen.
      GraphOutputMenu(app);
      TextMode(app);
      return AfterGraph::kLeave;
    }
    TextMode(app);
    if (key == keys::kTab || key == keys::kRight) {
      pick = StepCurve(app.db.material, pick, 1);
    } else if (key == keys::kShiftTab || key == keys::kLeft) {
      pick = StepCurve(app.db.material, pick, -1);
    } else if (key == keys::kPgDn || key == keys::kDown) {
      StepMaterial(view, at, 1);
      return AfterGraph::kChooser;
    } else if (key == keys::kPgUp || key == keys::kUp) {
      StepMaterial(view, at, -1);
      return AfterGraph::kChooser;
    } else if (key == keys::kEscape || key == keys::kF10) {
      return AfterGraph::kLeave;
    } else {
      return AfterGraph::kChooser;
    }
  }
}

}  // namespace

void GraphOutputMenu(state::App& app) {
  const pc::GraphicsScreen& g = app.machine.graphics;
  state::OutputState& st = app.output;
  st.outputScope = state::OutputScope::kGraph;
  st.graphicsPixels = output::PixelSource{g.Width(), g.Height(), [&g](int x, int y) { return int{g.At(x, y)}; }};
  outputmenu::OutputMenu(app);
  st.graphicsPixels = {};  // the screen it reads goes with the graph
}

void GraphChooser(state::App& app, int outsideRecord) {
  if (app.config.displayMode == 0) {
    ui::ErrorBuzz(app);
    return;
  }
  const catalogue::ViewList& view = app.materials.materialView;
  Place at{app.materials.currentMaterial, 0};
  if (outsideRecord > 0 && outsideRecord <= app.db.materialCount) {
    at.outsideRecord = outsideRecord;
  } else if (view.Record(at.position) == 0) {
    at.position = NextWrapping(view, at.position);
  }
  if (RecordOf(view, at) == 0) {
    ui::ErrorBuzz(app);  // nothing selected
    return;
  }

  for (;;) {
    db::ReadMaterial(app.db, RecordOf(view, at));
    const std::string key = ChooserScreen(app);
    if (key == keys::kF1) {
      ui::HelpViewer(app, kHelpTopic);
    } else if (key == keys::kPgDn) {
      StepMaterial(view, at, 1);
    } else if (key == keys::kPgUp) {
      StepMaterial(view, at, -1);
    } else if (key == keys::kEnter) {
      if (!HasCurve(app.db.material, app.graphs.graphPick)) {
        ui::ErrorBuzz(app);
      } else if (GraphLoop(app, at) == AfterGraph::kLeave) {
        TextMode(app);
        return;
      }
    } else {
      TextMode(app);
      return;
    }
  }
}

}  // namespace graphs
