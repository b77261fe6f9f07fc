// The hand-over loop of the material list screens and the cross-references
// between materials and cores.
#include "materials/MaterialList.h"

#include "catalogue/CorePasses.h"
#include "catalogue/MaterialSelection.h"
#include "catalogue/MaterialValues.h"
#include "db/Database.h"
#include "state/App.h"
#include "ui/Furniture.h"

namespace materials {
using catalogue::MaterialSelection;
using catalogue::MaterialToken;
using catalogue::kSelectMark;

void RunMaterialList(state::App& app, MaterialListScreen first, int outsideRecord) {
  MaterialListScreen next = first;
  // Only the detail screen opened first shows the outside record; once the
  // user has moved on, both screens work on the view alone.
  int outside = first == MaterialListScreen::kDetail ? outsideRecord : 0;
  while (next != MaterialListScreen::kLeave) {
    switch (next) {
      case MaterialListScreen::kBrowse: next = MaterialBrowse(app); break;
      case MaterialListScreen::kDetail:
        next = MaterialDetail(app, outside);
        outside = 0;
        break;
      case MaterialListScreen::kLeave: break;
    }
  }
  ui::SetNormal(app);
}

void CrossReferenceToCores(state::App& app, const db::MaterialRecord& material) {
  const std::array<char, 4> token = MaterialToken(material, kSelectMark);
  std::string& list = app.materials.materialCodeList;
  list.append(token.data(), token.size());
  ui::DrawBox(app, {13, 27, 1, 30});
  ui::PrintAt(app, 14, 28, "Cross-Referencing to Cores");
  catalogue::TokenPass(app.db, app.cores.coreView, list);
}

void ShowMaterialRecord(state::App& app, int record) {
  MaterialSelection& m = app.materials;
  const catalogue::ViewList& view = m.materialView;
  for (int p = view.NextAfter(0); p <= view.Size(); p = view.NextAfter(p)) {
    if (view.Record(p) == record) {
      m.currentMaterial = p;
      RunMaterialList(app, MaterialListScreen::kDetail);
      return;
    }
  }
  // Not in the view (dropped): shown where it stood before any sort, at its
  // own position, so Down goes on with the materials after it.
  m.currentMaterial = record >= 1 && record <= view.Size() ? record : 1;
  RunMaterialList(app, MaterialListScreen::kDetail, record);
}

}  // namespace materials
