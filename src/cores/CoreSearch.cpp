// The screen side of a core search.
#include "cores/CoreSearch.h"

#include "state/App.h"
#include "ui/Furniture.h"

namespace cores {

void BeginCoreSearch(state::App& app) {
  ui::DrawBox(app, {12, 34, 1, 20});
  ui::PrintAt(app, 13, 39, "Searching...");
  app.coreList.scanPosition = 0;
  app.coreList.coreBrowseLayout = 0;
}

}  // namespace cores
