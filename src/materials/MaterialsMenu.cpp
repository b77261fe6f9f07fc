// The materials menu and its key table.
#include "materials/MaterialsMenu.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/MaterialPasses.h"
#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "graphs/GraphChooser.h"
#include "materials/MaterialList.h"
#include "materials/MaterialListEditor.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "sort/Sort.h"
#include "state/App.h"
#include "state/Resets.h"
#include "ui/CountText.h"
#include "ui/EditRange.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Menus.h"
#include "ui/Prompts.h"

namespace materials {

using std::ranges::range;
using catalogue::MaterialRange;
using catalogue::MaterialRangeOfEntry;
using catalogue::MaterialSelection;

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 3;

// The status box at (4, 56), 22 inner columns. With five-digit counts it
// is one column wider, to the left, so that "Selected for view " keeps its
// blank before the count.
int StatusBoxLeft(const state::App& app) { return app.db.materialCount >= 10000 ? 55 : 56; }

// Status box rows: the label, then the count in a three-digit field at
// columns 75-77. A count of four digits takes the box's last inner column
// (78) as well, one of five the column before too, with the label moved
// one column left into the wider box.
void PrintStatusLine(state::App& app, int row, const char* label, int count) {
  const std::string digits = ui::CountText(count, 3);
  ui::PrintAt(app, row, StatusBoxLeft(app) + 1, label);
  const int end = digits.size() > 3 ? 78 : 77;
  ui::PrintAt(app, row, end - static_cast<int>(digits.size()) + 1, digits);
}

void ChooseVendors(state::App& app) {
  MaterialSelection& m = app.materials;
  if (ui::Checklist(app, 11, {5, 21, 12, 40}, app.db.codes.vendorNames, db::kVendorCount, 17, m.vendorChosen,
                    m.vendorCodeSet))
    catalogue::MaterialVendorPass(app.db, m.materialView, m.vendorCodeSet);
}

void ChooseTypes(state::App& app) {
  MaterialSelection& m = app.materials;
  if (ui::Checklist(app, 10, {5, 30, 7, 17}, app.db.codes.typeNames, db::kTypeCount, 16, m.typeChosen,
                    m.typeCodeSet))
    catalogue::MaterialTypePass(app.db, m.materialView, m.typeCodeSet);
}

void ChooseRange(state::App& app, const MaterialRange& r) {
  catalogue::Range range{r.min, r.max};  // the defaults each time
  if (ui::EditRange(app, r.title, range.min, range.max, r.mask, r.units))
    catalogue::MaterialRangePass(app.db, app.materials.materialView, r.value, range);
}

// Runs the criterion of the entry at materialMenuPick.
void RunCriterion(state::App& app) {
  MaterialSelection& m = app.materials;
  std::string typed;
  if (const MaterialRange* range = MaterialRangeOfEntry(m.materialMenuPick)) {
    ChooseRange(app, *range);
    return;
  }
  switch (m.materialMenuPick) {
    case 1:
      if (ui::AskTextUnderMenu(app, "pn: ", typed)) catalogue::MaterialNamePass(app.db, m.materialView, typed);
      break;
    case 2: ChooseVendors(app); break;
    case 3: ChooseTypes(app); break;
    case 4:
      if (MaterialListEditor(app, app.db.codes.vendorNames, db::kVendorCount))
        catalogue::MaterialCodeListPass(app.db, m.materialView, m.materialCodeList);
      break;
    case 15:
      if (ui::AskTextUnderMenu(app, "String: ", typed)) catalogue::MaterialNotesPass(app.db, m.materialView, typed);
      break;
    case 16: SelectedCoresCriterion(app); break;
    default: break;
  }
}

void NoMaterialFile(state::App& app) {
  ui::SetNormal(app);
  app.machine.text.Clear();
  ui::DrawBox(app, {10, 29, 2, 29});
  ui::PrintAt(app, 11, 30, "File Mats.db1 Not Found");
  ui::AnyKeyPrompt(app, 12);
}

}  // namespace

// "F- Selected Cores": the materials of the selected, untagged cores.
void SelectedCoresCriterion(state::App& app) {
  MaterialSelection& m = app.materials;
  ui::DrawBox(app, {12, 33, 1, 14});
  ui::SetColor(app, app.look.hlColor + 16, app.look.bgColor);  // blinking
  ui::PrintAt(app, 13, 34, "Scanning Cores");
  ui::SetHighlight(app);
  m.materialCodeList = catalogue::SelectedCoreMaterialTokens(app.db, app.cores.coreView);
  ui::DrawBox(app, {14, 30, 1, 18});
  ui::PrintAt(app, 15, 31, "Scanning Materials");
  catalogue::MaterialTokenPass(app.db, m.materialView, m.materialCodeList);
  m.currentMaterial = 1;
  m.materialCodeList.clear();
}


void DrawMaterialsMenuScreen(state::App& app) {
  ui::SetNormal(app);
  ui::TitleLine(app);
  ui::PrintAt(app, 2, 63, "Materials Menu");
  ui::SetHighlight(app);
  ui::PrintAt(app, 25, 1, "F1-HELP F2-GRAPHS F3-BROWSE F4-DETAIL F7-Print/File F8-SORT F9-RESET  F10-EXIT");
  ui::SetNormal(app);
  app.machine.text.ShowCursor(false);
  ui::DrawBox(app, {4, StatusBoxLeft(app), 2, 78 - StatusBoxLeft(app)});
  PrintStatusLine(app, 5, "Total Materials   ", app.db.materialCount);
  PrintStatusLine(app, 6, "Selected for view ", app.materials.materialView.Selected());
}

void MaterialsMenu(state::App& app) {
  static const std::vector<std::string> kEntries = {
      "0- Name", "1- Vendor", "2- Material Type", "3- Material Code", "4- Initial Permeability",
      "5- Maximum Permeability", "6- Saturation Flux Density", "7- Residual Flux Density",
      "8- Coercive Force", "9- loss factor", "A- disaccommodation", "B- Hysteresis Constant",
      "C- Curie Temperature", "D- Frequency Range", "E- Notes", "F- Selected Cores"};
  MaterialSelection& m = app.materials;
  if (app.db.materialCount == 0) {
    NoMaterialFile(app);
    return;
  }

  for (;;) {
    DrawMaterialsMenuScreen(app);
    m.currentMaterial = 1;
    const std::string key = ui::PopupMenu(app, app.look.fgColor, app.look.bgColor, {4, 1, 16, 26},
                                          m.materialMenuPick, kEntries, "Select by", "0123456789ABCDEF");
    const bool nothingSelected = m.materialView.Selected() == 0;

    if (key == keys::kF1) {
      ui::HelpViewer(app, kHelpTopic);
    } else if (key == keys::kF2) {
      m.currentMaterial = 1;
      graphs::GraphChooser(app);
    } else if (key == keys::kF3) {
      if (nothingSelected) ui::ErrorBuzz(app);
      else RunMaterialList(app, MaterialListScreen::kBrowse);
    } else if (key == keys::kF4) {
      if (nothingSelected) {
        ui::ErrorBuzz(app);
      } else {
        m.currentMaterial = 1;
        RunMaterialList(app, MaterialListScreen::kDetail);
      }
    } else if (key == keys::kF7) {
      app.output.outputScope = state::OutputScope::kSelectedMaterials;  // the selected materials
      outputmenu::OutputMenu(app);
    } else if (key == keys::kF8 || key == "S") {
      sort::SortMaterials(app);
    } else if (key == keys::kF9) {
      state::ResetMaterialSelection(app);
    } else if (key == keys::kEscape || key == keys::kF10) {
      return;
    } else if (key == keys::kEnter) {
      ui::KeyClick(app);
      ui::SetHighlight(app);
      RunCriterion(app);
    }
  }
}

}  // namespace materials
