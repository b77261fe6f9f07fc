// A fixture for the core list screens: a small core database opened the way
// start-up opens it, every core selected, and helpers to run one of the
// screens with scripted keys and to shape the selection.
#pragma once

#include <string>
#include <vector>

#include "AppHarness.h"
#include "catalogue/CoreSelection.h"
#include "corelist/CoreList.h"
#include "state/App.h"
#include "state/Resets.h"

namespace corelist_test {

using testsupport::AppHarness;
using testsupport::CoreBuilder;

struct CoreListFixture {
  AppHarness h;

  // `count` plain cores: record r has part number "P<r>" and Ae r/1000 cm^2.
  explicit CoreListFixture(int count = 0) {
    for (int r = 1; r <= count; ++r) h.fx.AddCore(CoreBuilder("P" + std::to_string(r)).Ae(r).Form(6));
  }

  int Add(const CoreBuilder& core) { return h.fx.AddCore(core); }

  // Writes the database and opens it; every core selected, nothing tagged.
  state::App& Open() {
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    state::App& app = h.NewApp();
    h.fx.Open(app.db);
    state::ResetCoreSelection(app);
    return app;
  }

  state::App& App() { return h.App(); }

  // Only the positions listed stay selected (entries keep their records).
  void SelectOnly(const std::vector<int>& positions) {
    catalogue::ViewList& view = App().cores.coreView;
    std::vector<int16_t> kept(static_cast<size_t>(view.Size()), 0);
    for (int p : positions) kept[static_cast<size_t>(p - 1)] = static_cast<int16_t>(view.Entry(p));
    view = catalogue::ViewList::FromEntries(kept);
  }
  void Tag(int position) { App().cores.coreView.Tag(position); }

  // Runs the core list from `first` with `keys`; true when it was left.
  bool Run(corelist::CoreListScreen first, const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([first](state::App& app) { corelist::RunCoreList(app, first); });
  }
  bool Browse(const std::vector<std::string>& keys) { return Run(corelist::CoreListScreen::kBrowse, keys); }
  bool Compare(const std::vector<std::string>& keys) { return Run(corelist::CoreListScreen::kCompare, keys); }
  bool Detail(int position, const std::vector<std::string>& keys) {
    App().coreList.detailPosition = position;
    return Run(corelist::CoreListScreen::kDetail, keys);
  }

  // The record number shown at columns 1-4 of a browse or compare row.
  std::string RecordOn(int row) { return h.Text(row, 1, 4); }
  int Selected() { return App().cores.coreView.Selected(); }
  int Tagged() { return App().cores.coreView.Tagged(); }
  state::CoreListState& List() { return App().coreList; }
};

}  // namespace corelist_test
