// The material detail screen: labels, values and its key table.
#include "materials/MaterialDetail.h"

#include <string>

#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "db/Database.h"
#include "graphs/GraphChooser.h"
#include "materials/MaterialList.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/Text.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"

namespace materials {
using catalogue::MaskedOrBlank;
using catalogue::MaskedValue;
using catalogue::MaterialSelection;
using catalogue::MaterialTitle;

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 4;
constexpr int kTitleWidth = 70;  // columns 1-70
constexpr int kNoteWidth = 70;   // columns 8-77

struct Label {
  int row;
  int col;
  const char* text;
};

constexpr Label kLabels[] = {
    {3, 1, "Initial permeability"},   {3, 37, "@"},         {3, 51, "Hz"},
    {4, 1, "Maximum permeability"},
    {5, 1, "Saturation Flux Dens"},   {5, 30, "Gauss"},     {5, 37, "@"},     {5, 46, "Oersteds"},
    {6, 1, "Residual Flux density"},  {6, 30, "Gauss"},
    {7, 1, "Coercive Force"},         {7, 30, "Oersteds max"},
    {9, 1, "Relative loss factor"},   {9, 30, "times 1E-6 @"}, {9, 54, "Hz  @"}, {9, 65, "deg-C"},
    {10, 1, "Disaccommodation factor"}, {10, 30, "times 1E-6"},
    {11, 1, "Hysteresis material"},
    {12, 5, "constant"},
    {13, 1, "Volume Resistivity"},    {13, 30, "Ohm-cm"},
    {14, 1, "Specific Gravity"},
    {15, 1, "Curie temp"},            {15, 30, "deg-C min"},
    {16, 1, "Effective Frequency Range "}, {16, 37, "To"},
    {17, 1, "Notes:"},
    {19, 6, "( )1-rel loss factor vs freq"}, {19, 41, "( )6-permeability vs frequency"},
    {20, 6, "( )2-rel loss factor vs temp"}, {20, 41, "( )7-static magetization curves"},
    {21, 6, "( )3-initial perm vs temp"},    {21, 41, "( )8-loss vs flux density"},
    {22, 6, "( )4-perm vs ac flux dens"},    {22, 41, "( )9-loss vs temp"},
    {23, 6, "( )5-perm vs dc bias"},         {23, 41, "( )A-Flux Density vs temp"},
};

std::string FrequencyText(float hz) { return catalogue::FrequencyOrBlank(hz, catalogue::kScreenFrequencyFloor); }

const char* CurveMark(int32_t offset) { return offset != 0 ? "*" : " "; }

// ---- the screen ----------------------------------------------------------------

// What the detail screen works on between keys: the position in the view,
// or a record the view does not hold (from the cross-reference of a core).
struct Shown {
  int outsideRecord = 0;  // above 0: this record is shown, not the view's
};

bool CoreSectionActive(const state::App& app) { return app.activeSection == state::Section::kCores; }

void EnterAfresh(state::App& app) {
  ui::SetNormal(app);
  app.machine.text.Clear();
  app.machine.text.ShowCursor(false);
  PrintMaterialDetailLabels(app);
}

// Steps 1 to 3 of showing a material: over dropped positions to the next
// selected one and its values. False when the position rests past the last
// material (the screen is left as it is).
bool ShowMaterial(state::App& app, const Shown& shown) {
  MaterialSelection& m = app.materials;
  const catalogue::ViewList& view = m.materialView;
  int record = shown.outsideRecord;
  if (record == 0) {
    m.currentMaterial = view.NextAfter(m.currentMaterial - 1);
    if (m.currentMaterial > view.Size()) return false;
    record = view.Record(m.currentMaterial);
  }
  db::ReadMaterial(app.db, record);
  PrintMaterialDetailValues(app);
  return true;
}

// The record whose values are on the screen as a material of the view or
// from outside it; 0 while the position rests past the last material.
int ShownRecord(const state::App& app, const Shown& shown) {
  if (shown.outsideRecord > 0) return shown.outsideRecord;
  return app.materials.materialView.Record(app.materials.currentMaterial);
}

}  // namespace

void PrintMaterialDetailLabels(state::App& app) {
  ui::SetNormal(app);
  for (const Label& l : kLabels) ui::PrintAt(app, l.row, l.col, l.text);
  ui::SetHighlight(app);
  ui::PrintAt(app, 25, 1, "F1-HELP F2-Graphs F3-BROWSE F5-DROP MAT F7-Print/File  X         F10-Exit");
  ui::SetNormal(app);
}

void PrintMaterialDetailValues(state::App& app) {
  const db::Database& d = app.db;
  const db::MaterialRecord& m = d.material;
  ui::SetHighlight(app);
  ui::PrintAt(app, 1, 1, text::FitText(MaterialTitle(d, m), kTitleWidth));
  ui::PrintAt(app, 3, 23, MaskedValue("######", m.initialPermeability));
  ui::PrintAt(app, 3, 41, MaskedOrBlank(m.initialPermeabilityFreq != 0, "#.###^^^^", m.initialPermeabilityFreq));
  ui::PrintAt(app, 4, 23, MaskedOrBlank(m.maximumPermeability != 0, "######", m.maximumPermeability));
  ui::PrintAt(app, 5, 23, MaskedValue("######", m.saturationFluxDensity));
  ui::PrintAt(app, 5, 41, MaskedOrBlank(m.saturationFieldStrength != 0, "####", m.saturationFieldStrength));
  ui::PrintAt(app, 6, 23, MaskedOrBlank(m.residualFluxDensity != 0, "######", m.residualFluxDensity));
  ui::PrintAt(app, 7, 23, MaskedOrBlank(m.coerciveForce > 0.01f, "###.##", m.coerciveForce));
  ui::PrintAt(app, 9, 23, MaskedOrBlank(m.relativeLossFactor > 0.01f, "####.#", m.relativeLossFactor));
  ui::PrintAt(app, 9, 44, MaskedOrBlank(m.lossFactorFreq != 0, "#.###^^^^", m.lossFactorFreq));
  ui::PrintAt(app, 9, 59, MaskedOrBlank(m.lossFactorTemp != 0, "###", m.lossFactorTemp));
  ui::PrintAt(app, 10, 24, MaskedOrBlank(m.disaccommodationFactor != 0, "###.#", m.disaccommodationFactor));
  ui::PrintAt(app, 13, 22, MaskedOrBlank(m.volumeResistivity != 0, "#.#^^^^", m.volumeResistivity));
  ui::PrintAt(app, 14, 24, MaskedOrBlank(m.specificGravity != 0, "##.##", m.specificGravity));
  ui::PrintAt(app, 15, 26, MaskedValue("###", m.curieTemperature));
  ui::PrintAt(app, 16, 28, FrequencyText(m.frequencyMin));
  ui::PrintAt(app, 16, 40, FrequencyText(m.frequencyMax));
  // material.db3 is opened for the note and closed again.
  ui::PrintAt(app, 17, 8, text::FitText(m.notesOffset >= 0 ? db::ReadMaterialNotes(d, m.notesOffset) : "", kNoteWidth));
  for (int k = 0; k < 5; ++k) {
    ui::PrintAt(app, 19 + k, 7, CurveMark(m.curveOffset[static_cast<size_t>(k)]));
    ui::PrintAt(app, 19 + k, 42, CurveMark(m.curveOffset[static_cast<size_t>(k + 5)]));
  }
  ui::SetNormal(app);
}

MaterialListScreen MaterialDetail(state::App& app, int outsideRecord) {
  MaterialSelection& sel = app.materials;
  catalogue::ViewList& view = sel.materialView;
  Shown shown;
  shown.outsideRecord = outsideRecord > 0 && outsideRecord <= view.Size() ? outsideRecord : 0;

  EnterAfresh(app);
  bool buzzed = false;  // the key just handled was refused with ErrorBuzz
  for (;;) {
    // Resting past the last material: the screen stays as it is; every key
    // that brings no material back is refused (once).
    if (!ShowMaterial(app, shown) && !buzzed) ui::ErrorBuzz(app);
    buzzed = false;
    auto refuse = [&] {
      ui::ErrorBuzz(app);
      buzzed = true;
    };
    // Moves to `p` when it is a selected position; refuses otherwise.
    auto moveTo = [&](int p) {
      if (p >= 1 && p <= view.Size()) {
        sel.currentMaterial = p;
        shown.outsideRecord = 0;
      } else {
        refuse();
      }
    };

    const std::string key = ui::GetKey(app);
    const bool stepKey = key == keys::kDown || key == keys::kPgDn || (key == keys::kEnter && !CoreSectionActive(app));
    if (stepKey) {
      // From a record outside the view, the next material is the one at or
      // after the position it stands for.
      moveTo(view.NextAfter(shown.outsideRecord > 0 ? sel.currentMaterial - 1 : sel.currentMaterial));
    } else if (key == keys::kUp || key == keys::kPgUp) {
      moveTo(view.PrevBefore(sel.currentMaterial));
    } else if (key == keys::kHome) {
      sel.currentMaterial = 1;
      shown.outsideRecord = 0;
    } else if (key == keys::kEnd) {
      moveTo(view.Last());
    } else if (key == "D" || key == keys::kF5) {
      // A record outside the view is not in the selection to be dropped;
      // past the last material there is nothing to drop.
      if (shown.outsideRecord > 0) refuse();
      else view.Drop(sel.currentMaterial);
    } else if (key == keys::kF2) {
      graphs::GraphChooser(app, shown.outsideRecord);  // the material shown, from the view or not
      EnterAfresh(app);
    } else if (key == keys::kF3) {
      ui::SetNormal(app);
      return MaterialListScreen::kBrowse;
    } else if (key == keys::kF7) {
      // Resting past the last material there is none to print: the record
      // after the file's last would come out as a material of zeros.
      if (ShownRecord(app, shown) == 0) {
        refuse();
        continue;
      }
      app.output.outputScope = state::OutputScope::kOneMaterial;  // this material, from the view or from outside it
      app.output.materialRecord = shown.outsideRecord;
      outputmenu::OutputMenu(app);
      app.output.materialRecord = 0;
      EnterAfresh(app);
    } else if (key == keys::kF1) {
      ui::HelpViewer(app, kHelpTopic);
      EnterAfresh(app);
    } else if (key == "X" || key == keys::kEnter) {
      if (CoreSectionActive(app)) {
        ui::SetNormal(app);
        return MaterialListScreen::kLeave;
      }
      const int record = ShownRecord(app, shown);
      if (record > 0) {
        db::ReadMaterial(app.db, record);
        CrossReferenceToCores(app, app.db.material);
        EnterAfresh(app);
      } else {
        refuse();
      }
    } else if (key == keys::kEscape || key == keys::kF10) {
      ui::SetNormal(app);
      return MaterialListScreen::kLeave;
    }
  }
}

}  // namespace materials
