// Resetting the material selection.
#include "materials/MaterialSelection.h"

#include "shell/App.h"

namespace materials {

void ResetMaterialSelection(shell::App& app) {
  MaterialSelection& m = app.materials;
  const int count = app.db.materialCount;
  m.materialView.assign(static_cast<size_t>(count) + 1, 0);
  for (int p = 1; p <= count; ++p) m.materialView[p] = static_cast<int16_t>(p);
  m.materialsSelected = count;
  m.vendorChosen.fill(true);
  m.vendorCodeSet.clear();
  for (int v = 0; v < 19; ++v) m.vendorCodeSet.push_back(static_cast<char>(v));
  m.typeCodeSet.clear();
  m.materialCodeList.clear();
  m.currentMaterial = 1;
  m.browseLayout = 1;
  m.browseCursorMode = false;
  m.browseBarRow = 4;
}

}  // namespace materials
