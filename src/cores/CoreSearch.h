// What the core selection screens show around a catalogue pass: the
// "Searching..." box while it runs, and the browse back at its start, since
// the selection it shows is no longer the one it paged through.
#pragma once

#include "state/App.h"

namespace cores {

// "Searching..." box; scanPosition and the browse layout back to 0.
void BeginCoreSearch(state::App& app);

// BeginCoreSearch, then `pass(app.db, app.cores.coreView)`: one of the
// catalogue's core passes (catalogue/CorePasses.h) on the selection.
template <typename Pass>
void Search(state::App& app, Pass&& pass) {
  BeginCoreSearch(app);
  pass(app.db, app.cores.coreView);
}

}  // namespace cores
