// A fixture for the material screens: a small database opened the way
// start-up opens it, every material and core selected, and helpers to run
// the materials menu or one of the list screens with scripted keys.
#pragma once

#include <string>
#include <vector>

#include "AppHarness.h"
#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialSelection.h"
#include "materials/MaterialList.h"
#include "materials/MaterialsMenu.h"
#include "state/App.h"
#include "state/Resets.h"
#include "text/FormatMask.h"

namespace materials_test {

using testsupport::AppHarness;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;

inline constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours

// The 26 names of TDK's MnZn ferrites are enough for every list a test
// needs: material k (0-25) is MaterialBuilder(15, 0, k).
inline MaterialBuilder Tdk(int k) { return MaterialBuilder(15, 0, k); }

struct MaterialFixture {
  AppHarness h;

  // `count` TDK ferrites: material r (from 1) has initial permeability 100 r.
  explicit MaterialFixture(int count = 0) {
    for (int r = 1; r <= count; ++r) Add(Tdk(r - 1).Mu(100.0f * static_cast<float>(r)).Bsat(5000).Curie(200));
  }

  int Add(const db::MaterialEntry& m) { return h.fx.AddMaterial(m); }
  int AddCore(const db::CoreEntry& c) { return h.fx.AddCore(c); }

  // Writes the database and opens it; everything selected.
  state::App& Open() {
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    state::App& app = h.NewApp();
    h.fx.Open(app.db);
    state::ResetMaterialSelection(app);
    state::ResetCoreSelection(app);
    app.activeSection = state::Section::kMaterials;
    return app;
  }

  state::App& App() { return h.App(); }

  // Only the positions listed stay selected (entries keep their records).
  void SelectOnly(const std::vector<int>& positions) {
    catalogue::ViewList& view = App().materials.materialView;
    std::vector<int16_t> kept(static_cast<size_t>(view.Size()), 0);
    for (int p : positions) kept[static_cast<size_t>(p - 1)] = static_cast<int16_t>(view.Entry(p));
    view = catalogue::ViewList::FromEntries(kept);
  }

  // The screens, run with `keys`; true when the screen returned by itself.
  bool Menu(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { materials::MaterialsMenu(app); });
  }
  bool Browse(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kBrowse); });
  }
  bool Detail(int position, const std::vector<std::string>& keys) {
    App().materials.currentMaterial = position;
    h.Keys(keys);
    return h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kDetail); });
  }

  int Selected() { return App().materials.materialView.Selected(); }
  // The selected records in view order.
  std::vector<int> SelectedRecords() {
    std::vector<int> out;
    for (int16_t e : App().materials.materialView.Entries())
      if (e != 0) out.push_back(e);
    return out;
  }
  state::MaterialListState& List() { return App().materialList; }
};

// The name column (19-23) of a browse row, trimmed.
inline std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

}  // namespace materials_test
