// The core browse screen: drawing the layouts and its key table.
#include "corelist/CoreBrowse.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CoreValues.h"
#include "catalogue/Pager.h"
#include "catalogue/Values.h"
#include "corelist/CoreList.h"
#include "corelist/CoreStepping.h"
#include "db/WindowArea.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "text/Text.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace corelist {
using catalogue::WeightText;
using state::CoreListState;

namespace {

namespace keys = pc::keys;

constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kDoubleDownJunction = '\xCB';  // ╦
constexpr char kSingleDownJunction = '\xD1';  // ╤
constexpr char kDoubleVertical = '\xBA';  // ║
constexpr char kTagMark = '\xF0';  // ≡
constexpr int kLayoutCount = 4;
constexpr int kHelpTopic = 2;

struct LayoutShape {
  std::vector<int> separators;  // columns of the single bars
  int width;                    // columns of the rule and the grid row
};

const LayoutShape& Shape(int layout) {
  static const LayoutShape shapes[kLayoutCount] = {
      {{13, 20, 30, 34, 39, 45, 58}, 79},
      {{12, 19, 26, 33, 40, 47, 54, 61, 65, 74, 76}, 79},
      {{13, 20, 31}, 78},
      {{}, 79},
  };
  return shapes[layout >= 0 && layout < kLayoutCount ? layout : 0];
}

// `text` placed at `col` of `line`, which grows with blanks as needed.
void Place(std::string& line, int col, std::string_view text) {
  const size_t at = static_cast<size_t>(col - 1);
  if (line.size() < at) line.resize(at, ' ');
  line.replace(at, std::min(text.size(), line.size() - at), text);
}

std::string Heading(int layout) {
  std::string h;
  switch (layout) {
    case 0:
      h = "Rec# Ae-cm^2 Lm-cm  Al - H/N\xFD form Material";
      Place(h, 49, "Vendor");
      Place(h, 62, "part-number");
      break;
    case 1:
      h = "Rec# dim A";
      for (char letter = 'B'; letter <= 'H'; ++letter) h += std::string("  dim ") + letter;
      h += "  Fig  Bobbin  T";
      break;
    case 2:
      h = "Rec# min Ae  Weight  Aw, cm^2     Ae*Aw";
      break;
    default:
      h = "Rec# ";
      Place(h, 33, "Notes");
      break;
  }
  return h;
}

void PrintCoreColumns(state::App& app, int row, int entry) {
  db::Database& d = app.db;
  const db::CoreRecord& c = d.core;
  const db::CodeTables& codes = d.codes;
  switch (app.coreList.coreBrowseLayout) {
    case 0:
      ui::PrintAt(app, row, 6, catalogue::MaskedOrBlank(c.effectiveArea != 0, "###.###", c.effectiveArea / 1000.0f));
      ui::PrintAt(app, row, 14, catalogue::MaskedOrBlank(c.pathLength != 0, "###.##", c.pathLength / 100.0f));
      ui::PrintAt(app, row, 21, catalogue::MaskedOrBlank(c.inductanceFactor >= 1e-11f, "#.###^^^^", c.inductanceFactor));
      ui::PrintAt(app, row, 31, text::FitText(codes.FormName(c.formCode), 3));
      ui::PrintAt(app, row, 35, text::FitText(codes.TypeName(c.matTypeCode), 4));
      ui::PrintAt(app, row, 40, text::FitText(db::CoreMaterialName(d, c), 5));
      ui::PrintAt(app, row, 46, text::FitText(codes.VendorName(c.matVendorCode), 12));
      db::ReadPartNumber(d);
      ui::PrintAt(app, row, 59, text::FitText(d.coreText, 20));
      break;
    case 1: {
      db::DecodeDimensions(d);
      for (int i = 0; i < 8; ++i) {
        const float mm = d.decoded.dimValue[static_cast<size_t>(i)];
        ui::PrintAt(app, row, 6 + 7 * i, catalogue::MaskedOrBlank(mm >= 0.001f, "###.##", mm));
      }
      ui::PrintAt(app, row, 63, text::FormatMask("##", c.figureNumber & 0xFF));
      ui::PrintAt(app, row, 67, c.bobbinNumber > 0 ? text::FormatMask("####,", c.bobbinNumber) : " None  ");
      ui::PrintAt(app, row, 75, entry < 0 ? std::string(1, kTagMark) : " ");
      break;
    }
    case 2: {
      const float aw = db::WindowArea(c, d.dimensions);
      ui::PrintAt(app, row, 6, catalogue::MaskedOrBlank(c.minimumArea != 0, "###.###", c.minimumArea / 1000.0f));
      ui::PrintAt(app, row, 14, WeightText(c.weight));
      ui::PrintAt(app, row, 21, text::FormatMask("####.###", aw));
      ui::PrintAt(app, row, 32, text::FormatMask("####.####", static_cast<float>(c.effectiveArea) * aw / 1000.0f));
      break;
    }
    default:
      db::ReadCoreNotes(d);
      ui::PrintAt(app, row, 6, text::FitText(d.coreText, 70));
      break;
  }
}

// ---- the page -----------------------------------------------------------------

// The core browse's paging. Its page steps follow scanPosition
// (CoreStepping.h): PgDn continues after the core visited last, which is the
// bar's after a move, and is refused when no selected core follows it. Down
// scrolls until the page's last row shows the file's last position or
// nothing (once past the last selected core when the file's last positions
// are dropped), End shows the last twenty selected cores, and a bar left
// below a short page stays on its row.
constexpr catalogue::PageRules kPageRules{
    .rows = kBrowsePageRows,
    .pastLast = catalogue::PastLastPage::kRefused,
    .scroll = catalogue::ScrollsUntil::kLastPositionShown,
    .end = catalogue::EndPage::kLastRowsSelected,
    .bar = catalogue::BarBelowEntries::kStays,
};

catalogue::Pager Pages(const state::App& app) { return catalogue::Pager(app.cores.coreView, kPageRules); }
int PageRow(int screenRow) { return screenRow - kBrowseFirstRow; }
int ScreenRow(int pageRow) { return pageRow + kBrowseFirstRow; }

// The position the page shows on screen row `row`.
int PositionOnRow(const state::App& app, int row) {
  return Pages(app).OnRow(app.coreList.pageStart, PageRow(row));
}

// Draws the page from `start`. pageStart becomes the position of its first
// row and scanPosition that of its last (CoreStepping.h).
void DrawPage(state::App& app, int start) {
  CoreListState& st = app.coreList;
  const catalogue::Pager pages = Pages(app);
  if (st.coreCursorMode) st.coreCursorRow = ScreenRow(pages.SettleBar(start, PageRow(st.coreCursorRow)));
  const std::vector<int> positions = pages.Page(start);
  ui::SetHighlight(app);
  for (int i = 0; i < pages.Rows(); ++i) DrawBrowseRow(app, ScreenRow(i), positions[static_cast<size_t>(i)]);
  ui::SetNormal(app);
  st.pageStart = positions.front();
  st.scanPosition = positions.back();
}

// ---- the screen -------------------------------------------------------------

// Everything, with the page from `start`.
void FullRedraw(state::App& app, int start) {
  pc::TextScreen& s = app.machine.text;
  const BrowseLayoutLines lines = BrowseLines(app.coreList.coreBrowseLayout);
  ui::SetNormal(app);
  s.Clear();
  s.ShowCursor(false);
  ui::PrintAt(app, 2, 1, lines.heading);
  ui::PrintAt(app, 3, 1, lines.rule);
  for (int row = kBrowseFirstRow; row <= kBrowseLastRow; ++row) ui::PrintAt(app, row, 1, lines.grid);

  RecordsSelectedLine(app, kBrowsePageRows, app.look.bgColor, app.look.hlColor);

  ui::SetNormal(app);
  ui::PrintAt(app, 24, 1, "Page,TAB,J,F3,1,2,3,4\x18\x19 X-Cross-Reference");
  ui::PrintAt(app, 24, 60, "dimensions in mm");

  static const char* const legend[] = {"F1-Help ",    "F2-Tag",     "F3-Cursor",
                                       "F4-Detail",   "F5-Drop rcd", "F6-Compare",
                                       "F7-Print",    "F8-Sort",    "F10-Exit"};
  s.Locate(25, 1);
  bool inverse = true;
  for (const char* item : legend) {
    if (inverse) {
      ui::SetInverse(app);
    } else {
      ui::SetNormal(app);
    }
    s.Print(item);
    inverse = !inverse;
  }
  DrawPage(app, start);
}

// Everything, with the page after scanPosition: the hand-over's way and the
// way back from the keys that leave the page (RestartPage, JumpToRecord).
void FullRedraw(state::App& app) { FullRedraw(app, app.cores.coreView.NextAfter(app.coreList.scanPosition)); }

// Draws `position` on `row` (the bar's colours when the row is the bar's);
// it is the position visited last.
void DrawPositionOnRow(state::App& app, int row, int position) {
  app.coreList.scanPosition = position;
  DrawBrowseRow(app, row, position);
  ui::SetNormal(app);
}

// The bar's core tagged or untagged; in layout 1 its mark is redrawn.
void ToggleCursorTag(state::App& app) {
  CoreListState& st = app.coreList;
  const int entry = EntryAt(app, st.coreCursorPos);
  if (entry == 0) return;
  ui::KeyClick(app);
  if (entry > 0) app.cores.coreView.Tag(st.coreCursorPos);
  else app.cores.coreView.Untag(st.coreCursorPos);
  if (st.coreBrowseLayout == 1 && PositionOnRow(app, st.coreCursorRow) == st.coreCursorPos) {
    ui::SetColor(app, app.look.bgColor, app.look.hlColor);
    ui::PrintAt(app, st.coreCursorRow, 75, entry > 0 ? std::string(1, kTagMark) : " ");
    ui::SetNormal(app);
  }
}

// Up or Down in cursor mode (Pager::StepBar). The bar takes the core of the
// row it lands on, which is then the core visited last. Going by the rows
// on screen (not by stepping from coreCursorPos) matters when the bar was
// left on a row without a core, after a jump to a short page: it then moves
// without drawing a core that is not on the page. At the page's edges the
// page is drawn again, scrolled or not.
void StepBar(state::App& app, int step) {
  CoreListState& st = app.coreList;
  const catalogue::Pager pages = Pages(app);
  const int from = PageRow(st.coreCursorRow);
  const catalogue::BarStep next = pages.StepBar(st.pageStart, from, step);
  if (next.move == catalogue::BarMove::kScrolled || next.move == catalogue::BarMove::kAtEdge) {
    DrawPage(app, next.start);
    return;
  }
  st.coreCursorRow = ScreenRow(next.row);
  if (next.move == catalogue::BarMove::kMoved) {
    DrawPositionOnRow(app, ScreenRow(from), pages.OnRow(st.pageStart, from));  // without the bar
  }
  DrawPositionOnRow(app, st.coreCursorRow, pages.OnRow(st.pageStart, next.row));
}

// A click on a row that shows a core: the bar (in cursor mode) goes there
// and the core's detail opens, as F4 opens the bar's. True when the detail
// is to open; a click anywhere else does nothing.
bool ClickOpensCore(state::App& app, const frontends::ScreenCell& cell) {
  CoreListState& st = app.coreList;
  if (cell.row < kBrowseFirstRow || cell.row > kBrowseLastRow) return false;
  const int position = PositionOnRow(app, cell.row);
  if (EntryAt(app, position) == 0) return false;
  if (st.coreCursorMode) {
    st.coreCursorRow = cell.row;
    st.coreCursorPos = position;
  }
  RestartPage(app);
  st.detailPosition = position;
  return true;
}

}  // namespace

BrowseLayoutLines BrowseLines(int layout) {
  const LayoutShape& shape = Shape(layout);
  BrowseLayoutLines lines;
  lines.heading = Heading(layout);
  lines.rule.assign(static_cast<size_t>(shape.width), kDoubleHorizontal);
  lines.grid.assign(static_cast<size_t>(shape.width), ' ');
  lines.rule[4] = kDoubleDownJunction;
  lines.grid[4] = kDoubleVertical;
  for (int col : shape.separators) {
    lines.rule[static_cast<size_t>(col - 1)] = kSingleDownJunction;
    lines.grid[static_cast<size_t>(col - 1)] = ui::kBoxVertical;
  }
  return lines;
}

void DrawBrowseRow(state::App& app, int row, int position) {
  CoreListState& st = app.coreList;
  pc::TextScreen& s = app.machine.text;
  s.Locate(row, 1);

  const int entry = EntryAt(app, position);
  if (entry == 0) {
    const int fg = s.Foreground(), bg = s.Background();
    ui::SetNormal(app);
    s.Print(BrowseLines(st.coreBrowseLayout).grid);
    s.SetColor(fg, bg);
    return;
  }

  db::ReadCore(app.db, std::abs(entry));
  db::ReadDimensions(app.db);
  if (st.coreCursorMode) {
    if (row == st.coreCursorRow) {
      ui::SetColor(app, app.look.bgColor, app.look.hlColor);
      st.coreCursorPos = position;
    } else {
      ui::SetHighlight(app);
    }
  }
  // Nothing lies left of column 1: a fifth digit takes the double bar's
  // column 5, which comes back with a four-digit number.
  ui::PrintCount(app, row, 1, std::abs(entry), ui::FifthDigit::kRight, kDoubleVertical);
  PrintCoreColumns(app, row, entry);
}

CoreListScreen CoreBrowse(state::App& app) {
  CoreListState& st = app.coreList;
  FullRedraw(app);
  for (;;) {
    const std::string key = ui::GetKeyOrClick(app);
    const bool cursor = st.coreCursorMode;

    if (const auto cell = frontends::ClickedCell(key)) {
      if (ClickOpensCore(app, *cell)) return CoreListScreen::kDetail;
    } else if (key == keys::kTab || key == keys::kShiftTab || (key.size() == 1 && key[0] >= '1' && key[0] <= '4')) {
      if (key == keys::kTab) st.coreBrowseLayout = (st.coreBrowseLayout + 1) % kLayoutCount;
      else if (key == keys::kShiftTab) st.coreBrowseLayout = (st.coreBrowseLayout + kLayoutCount - 1) % kLayoutCount;
      else st.coreBrowseLayout = key[0] - '1';
      RestartPage(app);
      FullRedraw(app);
    } else if (key == keys::kF3) {
      app.machine.speaker.Sound(2000, 0.3);  // heard even with sound off
      st.coreCursorMode = !st.coreCursorMode;
      st.coreCursorRow = kBrowseFirstRow;
      RestartPage(app);
      FullRedraw(app);
    } else if (key == keys::kF2) {
      if (cursor) ToggleCursorTag(app);
      else if (app.db.coreCount > app.cores.coreView.Selected()) TagSelectedCores(app);
    } else if (key == keys::kF4 || key == "R") {
      RestartPage(app);
      if (cursor) {
        st.detailPosition = st.coreCursorPos;
        return CoreListScreen::kDetail;
      }
      if (AskDetailPosition(app)) return CoreListScreen::kDetail;
      FullRedraw(app);
    } else if (key == keys::kShiftF4) {
      if (DetailOfPageStart(app)) return CoreListScreen::kDetail;
      FullRedraw(app);
    } else if (key == keys::kF5 || key == "D") {
      RestartPage(app);
      if (cursor) DropRecord(app, st.coreCursorPos);
      else DropByNumber(app);
      FullRedraw(app);
    } else if (key == "J" || key == "F") {
      JumpToRecord(app);
      FullRedraw(app);
    } else if (key == keys::kF6) {
      st.scanPosition = 0;
      return CoreListScreen::kCompare;
    } else if (key == keys::kF7 || key == "P") {
      RestartPage(app);
      ui::SetColor(app, 0, 7);
      if (cursor) st.detailPosition = st.coreCursorPos;
      app.output.outputScope = cursor ? state::OutputScope::kOneCore : state::OutputScope::kCoreList;  // the core under the bar, else the selection
      outputmenu::OutputMenu(app);
      FullRedraw(app);
    } else if (key == keys::kF8 || key == "S") {
      SortFromList(app);
      FullRedraw(app);
    } else if (key == "X") {
      if (cursor) {
        RestartPage(app);
        const int entry = EntryAt(app, st.coreCursorPos);
        db::ReadCore(app.db, entry != 0 ? std::abs(entry) : st.coreCursorPos);
        const db::CoreRecord c = app.db.core;
        CrossReferenceToMaterial(app, c.matVendorCode, c.matTypeCode, c.matNameIndex);
        FullRedraw(app);
      }
    } else if (key == keys::kF1) {
      RestartPage(app);
      ui::HelpViewer(app, kHelpTopic);
      FullRedraw(app);
    } else if (key == keys::kHome) {
      FullRedraw(app, Pages(app).Top());
    } else if (key == keys::kEnd) {
      DrawPage(app, Pages(app).End());
    } else if (key == keys::kPgUp) {
      DrawPage(app, Pages(app).PageUp(st.pageStart));
    } else if (key == keys::kUp) {
      if (cursor) StepBar(app, -1);
      else DrawPage(app, Pages(app).ScrollBack(st.pageStart));
    } else if (key == keys::kDown) {
      if (cursor) StepBar(app, +1);
      else DrawPage(app, Pages(app).ScrollForward(st.pageStart));
    } else if (key == keys::kPgDn || key == keys::kEnter) {
      // The bar goes back to row 4 with the new page only: after a refusal
      // it stays on the row where it is drawn. Nothing follows the last
      // selected core, which need not be the last core of the file.
      if (const std::optional<int> next = Pages(app).PageDown(st.scanPosition)) {
        st.coreCursorRow = kBrowseFirstRow;
        DrawPage(app, *next);
      } else {
        ui::ErrorBuzz(app);
      }
    } else if (key == keys::kEscape || key == keys::kF10) {
      ui::SetNormal(app);
      return CoreListScreen::kLeave;
    } else if (key == keys::kLeft || key == keys::kRight) {
      // nothing
    } else {
      ui::ErrorBuzz(app);
    }
  }
}

}  // namespace corelist
