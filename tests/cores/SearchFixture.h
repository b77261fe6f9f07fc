// A small fixture database opened into an App with the core selection reset,
// for running the narrowing passes directly.
#pragma once

#include <vector>

#include "AppHarness.h"
#include "catalogue/CoreSelection.h"
#include "state/App.h"
#include "state/Resets.h"

namespace corestest {

struct SearchFixture {
  testsupport::AppHarness h;

  state::App& App() { return h.App(); }
  catalogue::CoreSelection& Sel() { return h.App().cores; }

  int Add(const testsupport::CoreBuilder& core) { return h.fx.AddCore(core); }

  // Writes the database, opens it the way start-up does and resets the
  // selection (every core selected at its own position).
  void Open() {
    h.fx.Write();
    h.fx.Open(h.App().db);
    state::ResetCoreSelection(h.App());
  }

  // Tags the core shown at position p.
  void Tag(int p) { Sel().coreView.Tag(p); }

  // coreView positions 1..coreCount.
  std::vector<int> View() {
    const auto entries = Sel().coreView.Entries();
    return std::vector<int>(entries.begin(), entries.end());
  }
};

}  // namespace corestest
