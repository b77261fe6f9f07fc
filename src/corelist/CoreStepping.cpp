// The list-stepping operations over coreView.
#include "corelist/CoreStepping.h"

#include "shell/App.h"

namespace corelist {

int EntryAt(const shell::App& app, int position) {
  const auto& view = app.cores.coreView;
  if (position < 1 || position > app.db.coreCount || position >= static_cast<int>(view.size()))
    return 0;
  return view[static_cast<size_t>(position)];
}

void NextSelected(shell::App& app) {
  int& scan = app.coreList.scanPosition;
  ++scan;
  if (scan < 1) scan = 1;
  while (scan <= app.db.coreCount && EntryAt(app, scan) == 0) ++scan;
}

void PrevSelected(shell::App& app) {
  int& start = app.coreList.pageStart;
  --start;
  while (start > 0 && EntryAt(app, start) == 0) --start;
}

int DropRecord(shell::App& app, int position) {
  const int entry = EntryAt(app, position);
  if (entry == 0) return position;
  if (entry < 0) --app.cores.coresTagged;
  app.cores.coreView[static_cast<size_t>(position)] = 0;
  --app.cores.coresSelected;

  for (int p = position + 1; p <= app.db.coreCount; ++p)
    if (EntryAt(app, p) != 0) return p;
  for (int p = position - 1; p >= 1; --p)
    if (EntryAt(app, p) != 0) return p;
  return 0;
}

void RestartPage(shell::App& app) {
  const int start = app.coreList.pageStart;
  app.coreList.scanPosition = start < 1 ? 0 : start - 1;
}

int LastSelected(const shell::App& app) {
  for (int p = app.db.coreCount; p >= 1; --p)
    if (EntryAt(app, p) != 0) return p;
  return 0;
}

}  // namespace corelist
