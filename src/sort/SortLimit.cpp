// The sort-limit box.
#include "sort/SortLimit.h"

#include "state/App.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

namespace sort {

void SortLimitBox(state::App& app) {
  ui::SetColor(app, 0, 7);
  ui::DrawBox(app, {10, 20, 1, 38});
  ui::PrintAt(app, 11, 21, "Sort Limit 1000 items - hit any key...");
  app.machine.text.ShowCursor(false);
  ui::GetKey(app);
}

}  // namespace sort
