// The core browse screen: drawing the layouts and its key table.
#include "corelist/CoreBrowse.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "corelist/CoreList.h"
#include "corelist/CoreStepping.h"
#include "catalogue/CoreValues.h"
#include "catalogue/Values.h"
#include "db/WindowArea.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "ui/CountText.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"
#include "text/Text.h"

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

// ---- the screen -------------------------------------------------------------

void PageDraw(state::App& app) {
  ui::SetHighlight(app);
  for (int row = kBrowseFirstRow; row <= kBrowseLastRow; ++row) {
    NextSelected(app);
    DrawBrowseRow(app, row);
  }
  ui::SetNormal(app);
}

void FullRedraw(state::App& app) {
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
  PageDraw(app);
}

// The position a page row shows: the (row - 3)th selected position from
// pageStart, or coreCount + 1 when the page ends above the row.
int PositionOnRow(state::App& app, int row) {
  const int saved = app.coreList.scanPosition;
  RestartPage(app);
  for (int r = kBrowseFirstRow; r <= row; ++r) NextSelected(app);
  const int position = app.coreList.scanPosition;
  app.coreList.scanPosition = saved;
  return position;
}

// Draws `position` on `row` (the bar's colours when the row is the bar's).
void DrawPositionOnRow(state::App& app, int row, int position) {
  app.coreList.scanPosition = position;
  DrawBrowseRow(app, row);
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

// The bar one row up or down inside the page; at the page's edges the caller
// scrolls instead. The bar takes the core that the row it lands on shows, and
// never moves below the page's last core. Going by the rows on screen (not by
// stepping from coreCursorPos) matters when the bar was left on a row without
// a core, after a jump to a short page: it then moves without drawing a core
// that is not on the page.
void MoveBar(state::App& app, int step) {
  CoreListState& st = app.coreList;
  const int from = st.coreCursorRow;
  const int here = PositionOnRow(app, from);
  const int there = PositionOnRow(app, from + step);
  st.coreCursorRow = from + step;
  DrawPositionOnRow(app, from, here);  // without the bar
  if (step > 0 && there > app.db.coreCount) {
    st.coreCursorRow = from;
    DrawPositionOnRow(app, from, here);
  } else {
    DrawPositionOnRow(app, st.coreCursorRow, there);
  }
}

// Steps pageStart back `rows` selected cores and draws the page from there.
void PageBack(state::App& app, int rows) {
  StepPageBack(app, rows);
  PageDraw(app);
}

// The page one core further on, unless it already shows the last core.
void ScrollForward(state::App& app) {
  CoreListState& st = app.coreList;
  if (st.scanPosition < app.db.coreCount) st.scanPosition = st.pageStart;
  else RestartPage(app);
  PageDraw(app);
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

void DrawBrowseRow(state::App& app, int row) {
  CoreListState& st = app.coreList;
  pc::TextScreen& s = app.machine.text;
  s.Locate(row, 1);
  if (row == kBrowseFirstRow) st.pageStart = st.scanPosition;

  const int entry = st.scanPosition > app.db.coreCount ? 0 : EntryAt(app, st.scanPosition);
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
      st.coreCursorPos = st.scanPosition;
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
    const std::string key = ui::GetKey(app);
    const bool cursor = st.coreCursorMode;

    if (key == keys::kTab || key == keys::kShiftTab || (key.size() == 1 && key[0] >= '1' && key[0] <= '4')) {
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
      st.scanPosition = 0;
      FullRedraw(app);
    } else if (key == keys::kEnd) {
      st.pageStart = app.db.coreCount + 1;
      PageBack(app, kBrowsePageRows);
    } else if (key == keys::kPgUp) {
      PageBack(app, kBrowsePageRows);
    } else if (key == keys::kUp) {
      if (cursor && st.coreCursorRow > kBrowseFirstRow) MoveBar(app, -1);
      else PageBack(app, 1);
    } else if (key == keys::kDown) {
      if (cursor && st.coreCursorRow < kBrowseLastRow) MoveBar(app, +1);
      else ScrollForward(app);
    } else if (key == keys::kPgDn || key == keys::kEnter) {
      // The bar goes back to row 4 with the new page only: after a refusal
      // it stays on the row where it is drawn. Nothing follows the last
      // selected core, which need not be the last core of the file.
      if (st.scanPosition >= LastSelected(app)) {
        ui::ErrorBuzz(app);
      } else {
        st.coreCursorRow = kBrowseFirstRow;
        PageDraw(app);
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
