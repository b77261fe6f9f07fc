// The selection resets with the list positions that go back with them.
#include "state/Resets.h"

#include "state/App.h"

namespace state {

void ResetCoreSelection(App& app) {
  app.coreList.scanPosition = 0;
  app.coreList.coreBrowseLayout = 0;
  app.coreList.coreCursorMode = false;
  catalogue::ResetCoreSelection(app.cores, app.materials, app.db.coreCount);
}

void ResetMaterialSelection(App& app) {
  catalogue::ResetMaterialSelection(app.materials, app.db.materialCount);
  MaterialListState& list = app.materialList;
  list.browseLayout = 1;
  list.browseCursorMode = false;
  list.browseCursorRow = 4;
}

}  // namespace state
