// The core selection screen and its key table.
#include "cores/CoreSelectionMenu.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "catalogue/CorePasses.h"
#include "catalogue/RangeCriteria.h"
#include "corelist/CoreList.h"
#include "corelist/CoreStepping.h"
#include "cores/CoreSearch.h"
#include "cores/TagMenus.h"
#include "materials/MaterialListEditor.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "sort/Sort.h"
#include "sort/SortLimit.h"
#include "state/App.h"
#include "state/Resets.h"
#include "stats/StatisticsScreen.h"
#include "text/FormatMask.h"
#include "ui/CountText.h"
#include "ui/EditRange.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Menus.h"
#include "ui/Prompts.h"

namespace cores {
using catalogue::CoreSelection;

namespace {

namespace keys = pc::keys;

// The status box is 12 columns wide inside; longer database texts are cut so
// they never run over its frame.
constexpr int kStatusWidth = 12;


void BlankWorkArea(state::App& app) {
  ui::SetNormal(app);
  for (int r = 4; r <= 24; ++r) ui::PrintAt(app, r, 19, std::string(47, ' '));
}

void ChooseVendors(state::App& app) {
  if (ui::Checklist(app, 11, {5, 21, 12, 40}, app.db.codes.vendorNames, db::kVendorCount, 17,
                    app.materials.vendorChosen, app.materials.vendorCodeSet))
    Search(app, [&](db::Database& d, catalogue::ViewList& v) {
      catalogue::VendorPass(d, v, app.materials.vendorCodeSet);
    });
}

void ChooseTypes(state::App& app) {
  if (ui::Checklist(app, 10, {5, 33, 7, 17}, app.db.codes.typeNames, db::kTypeCount, 16,
                    app.materials.typeChosen, app.materials.typeCodeSet))
    Search(app, [&](db::Database& d, catalogue::ViewList& v) {
      catalogue::TypePass(d, v, app.materials.typeCodeSet);
    });
}

void ChooseForms(state::App& app) {
  if (ui::Checklist(app, 13, {5, 30, 14, 20}, app.db.codes.formNames, db::kFormCount, 8,
                    app.cores.formChosen, app.cores.formCodeSet))
    Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::FormPass(d, v, app.cores.formCodeSet); });
}

void ChooseDimension(state::App& app) {
  static const std::vector<std::string> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H"};
  std::string key = ui::PopupMenu(app, app.look.hlColor, app.look.bgColor, {8, 40, 8, 3}, app.cores.dimensionPick, kLetters, "", "ABCDEFGH");
  if (key != keys::kEnter) {
    ui::ErrorBuzz(app);
    return;
  }
  ui::SetHighlight(app);
  const char letter = static_cast<char>('A' + app.cores.dimensionPick - 1);
  app.cores.dimensionRange = {0, 999.99f};
  catalogue::Range& range = app.cores.dimensionRange;
  if (ui::EditRange(app, std::string(catalogue::kDimensionLook.title) + letter, range.min, range.max,
                    catalogue::kDimensionLook.mask, catalogue::kDimensionLook.units))
    Search(app, [&](db::Database& d, catalogue::ViewList& v) {
      catalogue::DimensionPass(d, v, app.cores.dimensionPick - 1, range);
    });
}

void ChooseRange(state::App& app, catalogue::RangeValue value) {
  const catalogue::RangeEditorLook& look = catalogue::ValueRangeLook(value);
  catalogue::Range& range = catalogue::KeptRange(app.cores, value);
  if (ui::EditRange(app, look.title, range.min, range.max, look.mask, look.units))
    Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::RangePass(d, v, value, range); });
}

// Runs the criterion of the entry at coreMenuPick. True when the screen was
// covered and must be redrawn completely.
bool RunCriterion(state::App& app) {
  const catalogue::CoreSelection& c = app.cores;
  std::string typed;
  switch (c.coreMenuPick) {
    case 1:
      if (ui::AskTextUnderMenu(app, "pn: ", typed))
        Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::PartNumberPass(d, v, typed); });
      return false;
    case 2: ChooseVendors(app); return false;
    case 3: ChooseTypes(app); return false;
    case 4:
      if (materials::MaterialListEditor(app, app.db.codes.vendorNames, db::kVendorCount))
        Search(app, [&](db::Database& d, catalogue::ViewList& v) {
          catalogue::MaterialListPass(d, v, app.materials.materialCodeList);
        });
      return true;
    case 5: ChooseForms(app); return false;
    case 6: ChooseDimension(app); return false;
    case 7:
      if (ui::AskTextUnderMenu(app, "String: ", typed))
        Search(app, [&](db::Database& d, catalogue::ViewList& v) { catalogue::NotesPass(d, v, typed); });
      return false;
    case 8: ChooseRange(app, catalogue::RangeValue::kLm); return false;
    case 9: ChooseRange(app, catalogue::RangeValue::kAe); return false;
    case 10: ChooseRange(app, catalogue::RangeValue::kVe); return false;
    case 11: ChooseRange(app, catalogue::RangeValue::kAl); return false;
    case 12: ChooseRange(app, catalogue::RangeValue::kWeight); return false;
    case 13: return MiscellaneousMenu(app);
    case 14: return TaggedCoresMenu(app);
    case 15: return MatchACore(app);
    default: return false;
  }
}

}  // namespace

void DrawCoreSelectionScreen(state::App& app) {
  ui::SetNormal(app);
  ui::TitleLine(app);
  ui::PrintAt(app, 2, 62, "Selection Menu");
  ui::DrawBox(app, {4, 66, 10, 12});
  ui::PrintAt(app, 4, 70, "Status");
  ui::PrintAt(app, 5, 67, "Cores");
  ui::PrintAt(app, 6, 67, "Total:");
  ui::PrintAt(app, 7, 67, "Match:");
  ui::PrintAt(app, 8, 67, "Tag:");
  ui::PrintAt(app, 11, 67, "Database");
  ui::PrintAt(app, 13, 67, "Revision");
  ui::SetHighlight(app);
  ui::PrintAt(app, 12, 67, app.db.dbDateText.substr(0, kStatusWidth));
  ui::PrintAt(app, 14, 67, app.db.dbRevisionText.substr(0, kStatusWidth));
  ui::SetNormal(app);
  ui::PrintAt(app, 25, 1, "F1-Help  F3-Browse F4-Detail F6-Compare  F7-Print F8-Sort  F9,sh-Reset F10-Exit");
  app.machine.text.ShowCursor(false);
}

void DrawSelectionCounts(state::App& app) {
  ui::SetHighlight(app);
  // A fifth digit takes the blank after the label (column 73), which keeps
  // column 78 and the frame at 79 clear.
  const catalogue::ViewList& view = app.cores.coreView;
  ui::PrintCount(app, 6, 74, app.db.coreCount);
  ui::PrintCount(app, 7, 74, view.Selected());
  if (view.Tagged() > 0)
    ui::PrintCount(app, 8, 74, view.Tagged());
  else
    ui::BlankCount(app, 8, 74);
  ui::SetNormal(app);
}

void CoreSelectionMenu(state::App& app) {
  static const std::vector<std::string> kEntries = {"0- Part Number", "1- Vendor", "2- Material Type", "3- Material Name", "4- Form Factor",
       "5- Dimensions", "6- Notes", "7- lm", "8- Ae", "9- Ve", "A- Al", "B- weight",
       "C- Miscellaneous", "D- Tags", "M- Match a Core"};
  CoreSelection& c = app.cores;
  state::CoreListState& list = app.coreList;

  bool redraw = true;
  for (;;) {
    if (redraw) DrawCoreSelectionScreen(app);
    redraw = false;
    DrawSelectionCounts(app);
    std::string key = ui::PopupMenu(app, app.look.fgColor, app.look.bgColor, {4, 1, 15, 16}, c.coreMenuPick, kEntries, "Select by", "0123456789ABCDM");

    if (key == keys::kF1) {
      ui::HelpViewer(app, 1);
      redraw = true;
    } else if (key == keys::kF2) {
      if (c.coreView.Selected() < app.db.coreCount) corelist::TagSelectedCores(app);
    } else if (key == keys::kF3 || key == keys::kF6) {
      if (c.coreView.Selected() == 0) {
        ui::ErrorBuzz(app);
      } else {
        list.scanPosition = 0;
        if (key == keys::kF3)
          corelist::OpenCoreBrowse(app);
        else
          corelist::OpenCoreCompare(app);
        redraw = true;
      }
    } else if (key == keys::kF4) {
      if (c.coreView.Selected() == 0) {
        ui::ErrorBuzz(app);
      } else {
        ui::RecordNumberAnswer a = ui::RecordNumberPrompt(app, app.db.coreCount);
        if (a.refused) {
          ui::ErrorBuzz(app);
        } else {
          list.detailPosition = a.position;
          corelist::OpenCoreDetail(app);
        }
        redraw = true;
      }
    } else if (key == keys::kShiftF4) {
      // With nothing selected there is no first core to show.
      if (c.coreView.Selected() == 0) {
        ui::ErrorBuzz(app);
      } else {
        list.scanPosition = 0;
        corelist::NextSelected(app);
        list.detailPosition = list.scanPosition;
        corelist::OpenCoreDetail(app);
        redraw = true;
      }
    } else if (key == keys::kF7) {
      app.output.outputScope = state::OutputScope::kCoreList;
      outputmenu::OutputMenu(app);
      redraw = true;
    } else if (key == keys::kF8) {
      if (c.coreView.Selected() > sort::kSortLimit)
        sort::SortLimitBox(app);
      else
        sort::SortCores(app);
      list.scanPosition = 0;
      redraw = true;
    } else if (key == keys::kF9) {
      ResetCoreSelection(app);
    } else if (key == keys::kShiftF9) {
      c.coreView.UntagAll();
      ResetCoreSelection(app);
    } else if (key == "S") {
      stats::StatisticsScreen(app);
      redraw = true;
    } else if (key == keys::kEscape || key == keys::kF10) {
      return;
    } else if (key == keys::kEnter) {
      ui::SetHighlight(app);
      ui::KeyClick(app);
      if (RunCriterion(app)) redraw = true;
      if (!redraw) BlankWorkArea(app);
    } else {
      ui::ErrorBuzz(app);
    }

    if (!redraw) {
      ui::SetNormal(app);
      // Column 78 as well: the range editor's hint line reaches it.
      ui::PrintAt(app, 24, 1, std::string(78, ' '));
    }
    if (c.coreView.Selected() == 0) {
      ui::ErrorBuzz(app);
      if (redraw) {
        DrawCoreSelectionScreen(app);
        redraw = false;
      }
      ui::SetNormal(app);
      ui::PrintAt(app, 7, 50, "F9 to reset ==>");
    } else if (!redraw) {
      ui::PrintAt(app, 7, 50, std::string(15, ' '));  // the reset took the pointer's reason away
    }
  }
}

}  // namespace cores
