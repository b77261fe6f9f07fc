// The list-stepping operations over coreView, on the view list's own stepping.
#include "corelist/CoreStepping.h"

#include "state/App.h"

namespace corelist {

int EntryAt(const state::App& app, int position) { return app.cores.coreView.Entry(position); }

void NextSelected(state::App& app) {
  app.coreList.scanPosition = app.cores.coreView.NextAfter(app.coreList.scanPosition);
}

void PrevSelected(state::App& app) {
  app.coreList.pageStart = app.cores.coreView.PrevBefore(app.coreList.pageStart);
}

int DropRecord(state::App& app, int position) {
  catalogue::ViewList& view = app.cores.coreView;
  if (!view.Drop(position)) return position;
  const int next = view.NextAfter(position);
  if (next <= view.Size()) return next;
  const int previous = view.PrevBefore(position);
  return previous >= 1 ? previous : 0;
}

void RestartPage(state::App& app) {
  const int start = app.coreList.pageStart;
  app.coreList.scanPosition = start < 1 ? 0 : start - 1;
}

int LastSelected(const state::App& app) { return app.cores.coreView.Last(); }

void TagSelectedCores(state::App& app) {
  app.machine.speaker.Sound(2000, 0.3);
  app.cores.coreView.TagAll();
}

}  // namespace corelist
