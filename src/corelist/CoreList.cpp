// The hand-over loop of the core list screens and the pieces they share.
#include "corelist/CoreList.h"

#include <string>

#include "corelist/CoreStepping.h"
#include "materials/MaterialList.h"
#include "sort/Sort.h"
#include "sort/SortLimit.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace corelist {
using state::CoreListState;

void RunCoreList(state::App& app, CoreListScreen first) {
  CoreListScreen next = first;
  while (next != CoreListScreen::kLeave) {
    switch (next) {
      case CoreListScreen::kBrowse: next = CoreBrowse(app); break;
      case CoreListScreen::kDetail: next = CoreDetail(app); break;
      case CoreListScreen::kCompare: next = CoreCompare(app); break;
      case CoreListScreen::kLeave: break;
    }
  }
  ui::SetNormal(app);
}

void StepPageBack(state::App& app, int count) {
  for (int i = 0; i < count; ++i) PrevSelected(app);
  RestartPage(app);
}

bool AskDetailPosition(state::App& app) {
  const ui::RecordNumberAnswer answer = ui::RecordNumberPrompt(app, app.db.coreCount);
  if (answer.refused) {
    ui::ErrorBuzz(app);
    return false;
  }
  app.coreList.detailPosition = answer.position;
  return true;
}

void DropByNumber(state::App& app) {
  const ui::RecordNumberAnswer answer = ui::RecordNumberPrompt(app, app.db.coreCount);
  if (answer.refused) ui::ErrorBuzz(app);
  else DropRecord(app, answer.position);
}

bool DetailOfPageStart(state::App& app) {
  CoreListState& st = app.coreList;
  RestartPage(app);
  NextSelected(app);
  if (st.scanPosition <= app.db.coreCount) {
    st.detailPosition = st.scanPosition;
    return true;
  }
  ui::ErrorBuzz(app);  // no core left to show
  RestartPage(app);
  return false;
}

void JumpToRecord(state::App& app) {
  const ui::RecordNumberAnswer answer = ui::RecordNumberPrompt(app, app.db.coreCount);
  if (answer.refused) {
    RestartPage(app);
    ui::ErrorBuzz(app);
  } else {
    app.coreList.scanPosition = answer.position - 1;
  }
}

void SortFromList(state::App& app) {
  if (app.cores.coreView.Selected() > sort::kSortLimit) {
    sort::SortLimitBox(app);
    RestartPage(app);
  } else {
    sort::SortCores(app);
    app.coreList.scanPosition = 0;
  }
}

void CrossReferenceToMaterial(state::App& app, uint8_t vendor, uint8_t type, uint8_t nameIndex) {
  if (app.db.materialCount == 0) {
    ui::ErrorBuzz(app);
    return;
  }
  // Every record is compared, whether the material view holds it or not;
  // each match is shown in turn, and leaving its screen goes on with the
  // search. The detail screen reads other records, so each is read again.
  for (int r = 1; r <= app.db.materialCount; ++r) {
    db::ReadMaterial(app.db, r);
    const db::MaterialRecord& m = app.db.material;
    if (m.vendorCode != vendor || m.typeCode != type || m.nameIndex != nameIndex) continue;
    ui::SetNormal(app);
    app.machine.text.Clear();
    materials::ShowMaterialRecord(app, r);
  }
  app.materials.currentMaterial = 1;
}

void RecordsSelectedLine(state::App& app, int perPage, int fg, int bg) {
  const int selected = app.cores.coreView.Selected();
  const int pages = selected > 0 ? (selected + perPage - 1) / perPage : 0;
  // Five digits push the text and the bar one column right, into the blank
  // before the page count, which keeps column 69.
  std::string line = ui::CountText(selected) + " Records Selected " +
                     std::string(45, '\xB1');
  line.resize(68, ' ');
  line += text::NumberText(pages);
  line.resize(73, ' ');
  line += "Pages";
  line.resize(80, ' ');
  ui::SetColor(app, fg, bg);
  ui::PrintAt(app, 1, 1, line);
}

}  // namespace corelist
