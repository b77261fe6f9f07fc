// "C- Miscellaneous", "D- Tags" and "M- Match a Core".
#include "cores/TagMenus.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "catalogue/CorePasses.h"
#include "catalogue/CoreSelection.h"
#include "catalogue/RangeCriteria.h"
#include "corelist/CoreStepping.h"
#include "cores/CoreSearch.h"
#include "cores/CoreSelectionMenu.h"
#include "outlines/OutlineViewer.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/EditRange.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Menus.h"
#include "ui/Prompts.h"

namespace cores {

namespace {

namespace keys = pc::keys;

// The selection screen as the menu loop shows it, counts included.
void RedrawSelection(state::App& app) {
  DrawCoreSelectionScreen(app);
  DrawSelectionCounts(app);
}

// F2 in the miscellaneous menus shows the core outlines, so the user can see
// which figure a form uses before selecting by figure.
void ShowOutlines(state::App& app) { outlines::OutlineViewer(app); }

// F1 and F2 inside the miscellaneous menus: true when one of them was handled.
bool MiscHelpOrFigures(state::App& app, const std::string& key) {
  if (key == keys::kF2) {
    ShowOutlines(app);
  } else if (key == keys::kF1) {
    ui::HelpViewer(app, 19);
  } else {
    return false;
  }
  RedrawSelection(app);
  return true;
}

// Returns true when F1 or F2 covered the screen: the caller shows the
// "Miscellaneous" menu again.
bool ByFigure(state::App& app) {
  static const std::vector<std::string> kEntries = {"1 - Select Figure", "2 - Exclude Figure"};
  int pick = 1;
  std::string key = ui::PopupMenu(app, app.look.hlColor, app.look.bgColor, {8, 32, 2, 22}, pick, kEntries, "By Figure", "12");
  if (MiscHelpOrFigures(app, key)) return true;
  if (key != keys::kEnter) return false;
  ui::SetHighlight(app);
  ui::DrawBox(app, {16, 35, 1, 13});
  app.machine.text.Locate(17, 36);
  // Three digits fit in the box after "Figure: ? ".
  float n = ui::NumberEntry(app, "Figure: ", true, true, 3);
  if (n < 1 || n > static_cast<float>(app.db.figureCount)) return false;
  const int figure = static_cast<int>(std::lround(n));
  Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::FigurePass(d, v, figure, pick == 1); });
  return false;
}

void ByGap(state::App& app) {
  static const std::vector<std::string> kEntries = {"1 - Select Gapped Cores", "2 - Exclude Gapped Cores"};
  int pick = 1;
  std::string key = ui::PopupMenu(app, app.look.hlColor, app.look.bgColor, {8, 30, 2, 26}, pick, kEntries, "By Gap", "12");
  if (key == keys::kEnter)
    Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::GapPass(d, v, pick == 1); });
}

void BySelectedMaterials(state::App& app) {
  catalogue::MaterialSelection& m = app.materials;
  m.materialCodeList.clear();
  ui::DrawBox(app, {12, 30, 1, 20});
  ui::PrintAt(app, 13, 31, "Scanning Materials");
  const catalogue::ViewList& view = m.materialView;
  for (int p = view.NextAfter(0); p <= view.Size(); p = view.NextAfter(p)) {
    db::ReadMaterial(app.db, view.Record(p));
    m.materialCodeList.push_back(static_cast<char>(app.db.material.vendorCode));
    m.materialCodeList.push_back(static_cast<char>(app.db.material.typeCode));
    m.materialCodeList.push_back(static_cast<char>(app.db.material.nameIndex));
    m.materialCodeList.push_back(catalogue::kSelectMark);
  }
  ui::DrawBox(app, {12, 27, 1, 26});
  ui::PrintAt(app, 13, 28, "Cross-Referencing to Cores");
  catalogue::TokenPass(app.db, app.cores.coreView, m.materialCodeList);
}

// Prints a question, waits for one key and echoes it; returns the key.
std::string AskKey(state::App& app, int row, int col, const char* question) {
  pc::TextScreen& s = app.machine.text;
  ui::PrintAt(app, row, col, question);
  s.ShowCursor(true);
  std::string key = ui::GetKey(app);
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) s.Print(key);
  s.ShowCursor(false);
  return key;
}

}  // namespace

bool MiscellaneousMenu(state::App& app) {
  static const std::vector<std::string> kEntries = {"1 - Unique Sizes", "2 - By Figure", "3 - Window Area", "4 - gapped cores",
       "5 - Ae*Aw Product", "6 - By selected materials"};
  catalogue::CoreSelection& c = app.cores;
  catalogue::Range& range = c.dimensionRange;
  bool covered = false;
  for (;;) {
    ui::SetHighlight(app);
    ui::PrintAt(app, 24, 1, "F1-key for HELP, F2-key to show figures.");
    std::string key = ui::PopupMenu(app, app.look.hlColor, app.look.bgColor, {5, 30, 6, 26}, c.miscPick, kEntries, "Miscellaneous", "123456");
    if (MiscHelpOrFigures(app, key)) {
      covered = true;
      continue;
    }
    if (key != keys::kEnter) return covered;
    ui::SetHighlight(app);
    switch (c.miscPick) {
      case 1: Search(app, catalogue::UniqueSizesPass); break;
      case 2:
        if (ByFigure(app)) {
          covered = true;
          continue;
        }
        break;
      case 3:
        if (ui::EditRange(app, catalogue::kWindowAreaLook.title, range.min, range.max,
                          catalogue::kWindowAreaLook.mask, catalogue::kWindowAreaLook.units))
          Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::WindowAreaPass(d, v, range); });
        break;
      case 4: ByGap(app); break;
      case 5:
        if (ui::EditRange(app, catalogue::kAeAwLook.title, range.min, range.max, catalogue::kAeAwLook.mask,
                          catalogue::kAeAwLook.units))
          Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::AeAwPass(d, v, range); });
        break;
      case 6: BySelectedMaterials(app); break;
      default: break;
    }
    return covered;
  }
}

bool TaggedCoresMenu(state::App& app) {
  static const std::vector<std::string> kEntries = {"1 - Select Tagged cores", "2 - Clear all Tagged cores", "3 - Tag Selected Cores"};
  catalogue::CoreSelection& c = app.cores;
  bool covered = false;
  for (;;) {
    c.miscPick = 1;
    std::string key = ui::PopupMenu(app, app.look.hlColor, app.look.bgColor, {5, 28, 3, 28}, c.miscPick, kEntries, "Tagged Cores", "123");
    if (key == keys::kF1) {
      ui::HelpViewer(app, 8);
      RedrawSelection(app);
      covered = true;
      continue;
    }
    if (key != keys::kEnter) return covered;
    switch (c.miscPick) {
      case 1: c.coreView.DropUntagged(); break;
      case 2: c.coreView.UntagAll(); break;
      case 3:
        if (c.coreView.Selected() < app.db.coreCount) corelist::TagSelectedCores(app);
        break;
      default: break;
    }
    return covered;
  }
}

bool MatchACore(state::App& app) {
  catalogue::CoreSelection& c = app.cores;
  if (c.coreView.Tagged() != 1 && c.coreView.Selected() != 1) {
    ui::HelpViewer(app, 11);
    return true;
  }

  float tolerance = 0.10f;
  // Escape at either question ends the dialogue with the selection as it was.
  std::string answer = AskKey(app, 7, 24, "Default tolerance 10% - OKAY? (Y/N):");
  if (answer == keys::kEscape) return true;
  if (answer == "N") {
    ui::PrintAt(app, 8, 21, "Enter a value between 1 and 20(1% to 20%):");
    app.machine.text.Locate(9, 38);
    float n = ui::NumberEntry(app, "", true, false);
    if (n < 1 || n > 20) {
      ui::ErrorBuzz(app);
      return true;
    }
    tolerance = n / 100.0f;
  }
  answer = AskKey(app, 8, 21, "Must all cores match Material Type? (Y/N):");
  if (answer == keys::kEscape) return true;
  const bool matchType = answer == "Y";

  // The reference: the tagged core when others are selected besides it,
  // otherwise the one selected core.
  int reference = 0;
  for (int p = c.coreView.First(); p >= 1 && p <= c.coreView.Size() && reference == 0;
       p = c.coreView.NextAfter(p)) {
    if (c.coreView.Selected() == 1 || c.coreView.IsTagged(p)) reference = c.coreView.Record(p);
  }
  if (reference == 0) return true;  // nothing to match against
  MatchAgainst(app, reference, tolerance, matchType);
  return true;
}

void MatchAgainst(state::App& app, int reference, float tolerance, bool matchType) {
  db::ReadCore(app.db, reference);
  db::ReadDimensions(app.db);
  db::DecodeDimensions(app.db);
  const catalogue::MatchBands bands = catalogue::MakeMatchBands(app.db.decoded.dimValue, tolerance);
  const db::CoreRecord ref = app.db.core;
  // The whole selection starts again, so the browse does too.
  BeginCoreSearch(app);
  app.coreList.coreCursorMode = false;
  catalogue::RunMatch(app.db, app.cores, app.materials, bands, matchType, ref.formCode, ref.matTypeCode);
}

}  // namespace cores
