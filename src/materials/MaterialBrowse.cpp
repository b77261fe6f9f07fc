// The material browse screen: drawing the layouts and its key table.
#include "materials/MaterialBrowse.h"

#include <vector>

#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "catalogue/Pager.h"
#include "db/Database.h"
#include "graphs/GraphChooser.h"
#include "materials/MaterialList.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "sort/Sort.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "text/Text.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"

namespace materials {
using catalogue::MaskedOrBlank;
using catalogue::MaskedValue;
using catalogue::MaterialSelection;
using state::MaterialListState;

namespace {

namespace keys = pc::keys;

constexpr char kDoubleHorizontal = '\xCD';    // ═
constexpr char kDoubleDownJunction = '\xCB';  // ╦
constexpr char kSingleDownJunction = '\xD1';  // ╤
constexpr char kDoubleVertical = '\xBA';      // ║
constexpr int kDoubleBarColumn = 24;
constexpr int kLayoutCount = 3;
constexpr int kHelpTopic = 6;
constexpr int kNotesWidth = 55;  // columns 25-79

struct LayoutShape {
  const char* heading;
  std::vector<int> separators;  // columns of the single bars
  int width;                    // columns of the rule and the grid row
};

const LayoutShape& Shape(int layout) {
  static const LayoutShape shapes[kLayoutCount] = {
      {"  Vendor     Type  Mat    u.i   u.max B-sat @ Oe  B-res   Hc     Min Freq Max",
       {12, 18, 31, 38, 45, 49, 56, 63}, 79},
      {"  Vendor     Type  Mat   Loss @ Freq    DF    Resis.  Spec Gr. Curie Temp",
       {12, 18, 30, 38, 45, 54, 62}, 78},
      {"  Vendor     Type  Mat                      Notes", {12, 18}, 79},
  };
  return shapes[layout >= 1 && layout <= kLayoutCount ? layout - 1 : 0];
}

std::string FrequencyText(float hz) {
  return catalogue::FrequencyOrBlank(hz, catalogue::kScreenFrequencyFloor);
}

void PrintLayoutColumns(state::App& app, int row, const db::MaterialRecord& m) {
  switch (app.materialList.browseLayout) {
    case 2:
      ui::PrintAt(app, row, 25, LossFactorText(m.relativeLossFactor));
      ui::PrintAt(app, row, 31, MaskedOrBlank(m.lossFactorFreq != 0, "#.#^^^^", m.lossFactorFreq));
      ui::PrintAt(app, row, 40, MaskedOrBlank(m.disaccommodationFactor != 0, "###.#", m.disaccommodationFactor));
      ui::PrintAt(app, row, 46, MaskedOrBlank(m.volumeResistivity != 0, "#.##^^^^", m.volumeResistivity));
      ui::PrintAt(app, row, 57, MaskedOrBlank(m.specificGravity != 0, "##.##", m.specificGravity));
      ui::PrintAt(app, row, 64, MaskedValue("###", m.curieTemperature));
      break;
    case 3:
      // material.db3 is opened and closed for each row's note.
      ui::PrintAt(app, row, 25,
                  text::FitText(m.notesOffset >= 0 ? db::ReadMaterialNotes(app.db, m.notesOffset) : "", kNotesWidth));
      break;
    default:
      ui::PrintAt(app, row, 25, MaskedValue("######", m.initialPermeability));
      ui::PrintAt(app, row, 32, MaskedOrBlank(m.maximumPermeability > 0.001f, "######", m.maximumPermeability));
      ui::PrintAt(app, row, 39, MaskedValue("######", m.saturationFluxDensity));
      ui::PrintAt(app, row, 46, MaskedOrBlank(m.saturationFieldStrength > 0.001f, "###", m.saturationFieldStrength));
      ui::PrintAt(app, row, 50, MaskedOrBlank(m.residualFluxDensity > 0.001f, "######", m.residualFluxDensity));
      ui::PrintAt(app, row, 57, MaskedOrBlank(m.coerciveForce > 0.001f, "###.##", m.coerciveForce));
      ui::PrintAt(app, row, 64, FrequencyText(m.frequencyMin) + " " + FrequencyText(m.frequencyMax));
      break;
  }
}

// ---- the page -------------------------------------------------------------------

// The material browse's paging. PgDn goes on after the page's last row,
// past the last material to a page of empty rows. Down scrolls while a
// material follows the page, End shows the page that would end on the
// file's last position, and a bar left below the page's last material moves
// up to it, so the bar's keys always act on a material the user sees.
constexpr catalogue::PageRules kPageRules{
    .rows = kMaterialPageRows,
    .pastLast = catalogue::PastLastPage::kEmptyPage,
    .scroll = catalogue::ScrollsUntil::kLastSelectedShown,
    .end = catalogue::EndPage::kEndingOnLastPosition,
    .bar = catalogue::BarBelowEntries::kSettles,
};

const catalogue::ViewList& View(const state::App& app) { return app.materials.materialView; }
catalogue::Pager Pages(const state::App& app) { return catalogue::Pager(View(app), kPageRules); }
int PageRow(int screenRow) { return screenRow - kMaterialFirstRow; }
int PastEnd(const state::App& app) { return View(app).Size() + 1; }

// The position the page shows on screen row `row`.
int PositionOnRow(const state::App& app, int row) {
  return Pages(app).OnRow(app.materialList.browsePageStart, PageRow(row));
}

// The bar's material in cursor mode; 0 in page mode or when the page shows
// no material.
int CursorMaterial(const state::App& app) {
  if (!app.materialList.browseCursorMode) return 0;
  const int p = PositionOnRow(app, app.materialList.browseCursorRow);
  return p < PastEnd(app) ? p : 0;
}

// The position F2, F4 and F7 hand on: the bar's in cursor mode (when the page
// shows one), else the page start.
int HandedPosition(const state::App& app) {
  const int cursor = CursorMaterial(app);
  return cursor > 0 ? cursor : app.materialList.browsePageStart;
}

// ---- drawing -------------------------------------------------------------------

// The page from `from`, in cursor mode with the bar where the pager settles
// it.
void PageDraw(state::App& app, int from) {
  MaterialListState& st = app.materialList;
  const catalogue::Pager pages = Pages(app);
  if (st.browseCursorMode) {
    st.browseCursorRow = kMaterialFirstRow + pages.SettleBar(from, PageRow(st.browseCursorRow));
  }
  const std::vector<int> positions = pages.Page(from);
  for (int i = 0; i < pages.Rows(); ++i) {
    MaterialBrowseRow(app, positions[static_cast<size_t>(i)], kMaterialFirstRow + i);
  }
  ui::SetNormal(app);
}

// Row 1: "#### Materials  #### Selected" at column 45; a count of five
// digits takes the blank to its left.
void PrintCounts(state::App& app) {
  const std::string total = ui::CountText(app.db.materialCount, 4);
  const std::string selected = ui::CountText(View(app).Selected(), 4);
  const std::string line = total + " Materials" + std::string(selected.size() > 4 ? 1 : 2, ' ') + selected + " Selected";
  ui::SetHighlight(app);
  ui::PrintAt(app, 1, 45 - (static_cast<int>(total.size()) - 4), line);
}

void FullRedraw(state::App& app, int from) {
  pc::TextScreen& s = app.machine.text;
  const MaterialLayoutLines lines = MaterialBrowseLines(app.materialList.browseLayout);
  ui::SetNormal(app);
  s.Clear();
  ui::PrintAt(app, 2, 1, lines.heading);
  ui::PrintAt(app, 3, 1, lines.rule);
  for (int row = kMaterialFirstRow; row <= kMaterialLastRow; ++row) ui::PrintAt(app, row, 1, lines.grid);
  ui::SetHighlight(app);
  ui::PrintAt(app, 25, 1, "F1-HELP  F2-GRAPHS F4-DETAIL F5-DROP MAT(cursor) F7-Print  F8-SORT    F10-Exit");
  s.ShowCursor(false);
  PrintCounts(app);
  PageDraw(app, from);
}

// Draws `position` on `row`, with the bar when the row is the bar's.
void DrawOnRow(state::App& app, int row, int position) {
  MaterialBrowseRow(app, position, row);
  ui::SetNormal(app);
}

// Up or Down in cursor mode (Pager::StepBar): the bar onto the material of
// the row above or below, or the page scrolled at its edges.
void StepBar(state::App& app, int step) {
  MaterialListState& st = app.materialList;
  const int from = st.browseCursorRow;
  const catalogue::BarStep next = Pages(app).StepBar(st.browsePageStart, PageRow(from), step);
  if (next.move == catalogue::BarMove::kScrolled) PageDraw(app, next.start);
  if (next.move != catalogue::BarMove::kMoved) return;
  st.browseCursorRow = kMaterialFirstRow + next.row;
  DrawOnRow(app, from, PositionOnRow(app, from));  // without the bar now
  DrawOnRow(app, st.browseCursorRow, PositionOnRow(app, st.browseCursorRow));
}

// Up or Down in page mode: the page from `start`, when the pager scrolled it.
void ScrollTo(state::App& app, int start) {
  if (start != app.materialList.browsePageStart) PageDraw(app, start);
}

// A click on a row that shows a material: the bar (in cursor mode) goes
// there and the material's detail opens, as F4 opens the bar's. True when
// the detail is to open; a click anywhere else does nothing.
bool ClickOpensMaterial(state::App& app, const frontends::ScreenCell& cell) {
  MaterialListState& st = app.materialList;
  if (cell.row < kMaterialFirstRow || cell.row > kMaterialLastRow) return false;
  const int p = PositionOnRow(app, cell.row);
  if (p >= PastEnd(app)) return false;
  if (st.browseCursorMode) {
    st.browseCursorRow = cell.row;
    st.browseCursorPos = p;
  }
  app.materials.currentMaterial = p;
  return true;
}

bool IsLayoutKey(const std::string& key) {
  return key == keys::kTab || key == keys::kShiftTab || key == "1" || key == "2" || key == "3";
}

}  // namespace

MaterialLayoutLines MaterialBrowseLines(int layout) {
  const LayoutShape& shape = Shape(layout);
  MaterialLayoutLines lines;
  lines.heading = shape.heading;
  lines.rule.assign(static_cast<size_t>(shape.width), kDoubleHorizontal);
  lines.grid.assign(static_cast<size_t>(shape.width), ' ');
  lines.rule[kDoubleBarColumn - 1] = kDoubleDownJunction;
  lines.grid[kDoubleBarColumn - 1] = kDoubleVertical;
  for (int col : shape.separators) {
    lines.rule[static_cast<size_t>(col - 1)] = kSingleDownJunction;
    lines.grid[static_cast<size_t>(col - 1)] = ui::kBoxVertical;
  }
  return lines;
}

std::string LossFactorText(float lossFactor) {
  if (!(lossFactor > 0.01f)) return std::string(5, ' ');
  if (lossFactor < 1000.0f && text::FitsMask("###.#", lossFactor)) return text::FormatMask("###.#", lossFactor);
  return MaskedValue(" ####", lossFactor);
}

int MaterialBrowseRow(state::App& app, int position, int row) {
  MaterialListState& st = app.materialList;
  const int p = View(app).NextAfter(position - 1);
  if (row == kMaterialFirstRow) st.browsePageStart = p;
  if (p >= PastEnd(app)) {
    ui::SetNormal(app);
    ui::PrintAt(app, row, 1, MaterialBrowseLines(st.browseLayout).grid);
    return p;
  }

  db::Database& d = app.db;
  db::ReadMaterial(d, View(app).Record(p));
  const db::MaterialRecord m = d.material;
  if (st.browseCursorMode && row == st.browseCursorRow) {
    ui::SetColor(app, app.look.bgColor, app.look.hlColor);
    st.browseCursorPos = p;
  } else {
    ui::SetHighlight(app);
  }
  ui::PrintAt(app, row, 1, text::FitText(d.codes.VendorName(m.vendorCode), 11));
  ui::PrintAt(app, row, 13, text::FitText(d.codes.TypeName(m.typeCode), 5));
  ui::PrintAt(app, row, 19, text::FitText(db::MaterialDisplayName(d, m), 5));
  PrintLayoutColumns(app, row, m);
  return p;
}

MaterialListScreen MaterialBrowse(state::App& app) {
  MaterialListState& st = app.materialList;
  MaterialSelection& sel = app.materials;
  catalogue::ViewList& view = sel.materialView;
  FullRedraw(app, st.browseCursorMode ? st.browsePageStart : sel.currentMaterial);
  for (;;) {
    const std::string key = ui::GetKeyOrClick(app);
    const bool cursor = st.browseCursorMode;

    if (const auto cell = frontends::ClickedCell(key)) {
      if (ClickOpensMaterial(app, *cell)) {
        ui::SetNormal(app);
        return MaterialListScreen::kDetail;
      }
    } else if (IsLayoutKey(key)) {
      if (key == keys::kTab) st.browseLayout = st.browseLayout % kLayoutCount + 1;
      else if (key == keys::kShiftTab) st.browseLayout = (st.browseLayout + kLayoutCount - 2) % kLayoutCount + 1;
      else st.browseLayout = key[0] - '0';
      FullRedraw(app, st.browsePageStart);
    } else if (key == keys::kF3) {
      app.machine.speaker.Sound(2000, 0.3);  // heard even with sound off
      if (cursor) st.browseCursorRow = kMaterialFirstRow;
      st.browseCursorMode = !cursor;
      PageDraw(app, st.browsePageStart);
    } else if (key == keys::kPgDn || key == keys::kEnter) {
      // Never refused: past the last material comes a page of empty rows.
      const catalogue::Pager pages = Pages(app);
      st.browseCursorRow = kMaterialFirstRow;
      PageDraw(app, pages.PageDown(pages.LastOnPage(st.browsePageStart)).value());
    } else if (key == keys::kPgUp) {
      PageDraw(app, Pages(app).PageUp(st.browsePageStart));
    } else if (key == keys::kHome) {
      PageDraw(app, Pages(app).Top());
    } else if (key == keys::kEnd) {
      PageDraw(app, Pages(app).End());
    } else if (key == keys::kDown) {
      if (cursor) StepBar(app, +1);
      else ScrollTo(app, Pages(app).ScrollForward(st.browsePageStart));
    } else if (key == keys::kUp) {
      if (cursor) StepBar(app, -1);
      else ScrollTo(app, Pages(app).ScrollBack(st.browsePageStart));
    } else if (key == "D" || key == keys::kF5) {
      if (cursor) {
        const int p = CursorMaterial(app);
        if (p > 0) {
          view.Drop(p);
          FullRedraw(app, st.browsePageStart);
        } else {
          ui::ErrorBuzz(app);  // no material under the bar
        }
      }
    } else if (key == keys::kF4) {
      sel.currentMaterial = HandedPosition(app);
      ui::SetNormal(app);
      return MaterialListScreen::kDetail;
    } else if (key == keys::kF2) {
      sel.currentMaterial = HandedPosition(app);
      graphs::GraphChooser(app);
      FullRedraw(app, st.browsePageStart);
    } else if (key == keys::kF7) {
      // The bar's material in cursor mode, else every selected one. A bar
      // on a page without materials has none to print (the record after
      // the file's last would come out as a material of zeros).
      if (cursor && CursorMaterial(app) == 0) {
        ui::ErrorBuzz(app);
        continue;
      }
      if (cursor) sel.currentMaterial = HandedPosition(app);
      app.output.outputScope = cursor ? state::OutputScope::kOneMaterial : state::OutputScope::kSelectedMaterials;
      outputmenu::OutputMenu(app);
      FullRedraw(app, st.browsePageStart);
    } else if (key == "S" || key == keys::kF8) {
      sort::SortMaterials(app);
      FullRedraw(app, 1);
    } else if (key == keys::kF1) {
      ui::HelpViewer(app, kHelpTopic);
      FullRedraw(app, st.browsePageStart);
    } else if (key == "X") {
      if (cursor) {
        const int p = CursorMaterial(app);
        if (p > 0) {
          db::ReadMaterial(app.db, view.Record(p));
          CrossReferenceToCores(app, app.db.material);
          FullRedraw(app, st.browsePageStart);
        } else {
          ui::ErrorBuzz(app);
        }
      }
    } else if (key == keys::kEscape || key == keys::kF10) {
      ui::SetNormal(app);
      return MaterialListScreen::kLeave;
    }
  }
}

}  // namespace materials
