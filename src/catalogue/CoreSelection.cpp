// Resetting the core selection.
#include "catalogue/CoreSelection.h"

namespace catalogue {

void ResetCoreSelection(CoreSelection& c, MaterialSelection& m, int coreCount) {
  m.vendorChosen.fill(true);
  m.typeChosen.fill(true);
  c.formChosen.fill(true);
  m.vendorCodeSet.clear();
  for (int v = 0; v < 19; ++v) m.vendorCodeSet.push_back(static_cast<char>(v));
  m.typeCodeSet.clear();
  for (int t = 0; t < 7; ++t) m.typeCodeSet.push_back(static_cast<char>(t));
  c.formCodeSet.clear();
  for (int f = 0; f < 25; ++f) c.formCodeSet.push_back(static_cast<char>(f));
  m.materialCodeList.clear();
  m.materialListNames.clear();

  c.lmRange = {0, 999};
  c.aeRange = {0, 50};
  c.veRange = {0, 999};
  c.alRange = {0, 1};
  c.weightRange = {0, 999};

  // A record stays tagged wherever its tagged entry stood before.
  c.coreView.RestoreAll(coreCount);
}

}  // namespace catalogue
