// Resetting the material selection.
#include "catalogue/MaterialSelection.h"

namespace catalogue {

void ResetMaterialSelection(MaterialSelection& m, int materialCount) {
  m.materialView.Reset(materialCount);
  m.vendorChosen.fill(true);
  m.vendorCodeSet.clear();
  // Codes 0 to 18, appended to the emptied string; without the clear, each further reset would add
  // all of them again.
  for (int v = 0; v < 19; ++v) m.vendorCodeSet.push_back(static_cast<char>(v));
  m.typeCodeSet.clear();
  m.materialCodeList.clear();
  m.currentMaterial = 1;
}

}  // namespace catalogue
