// The selection resets as the screens use them: the catalogue's reset of the
// selection, and the list screens' positions that go back with it.
#pragma once

namespace state {

struct App;

// catalogue::ResetCoreSelection on the open database; the core browse back
// to its first layout, page mode, stepping from the start.
void ResetCoreSelection(App& app);
// catalogue::ResetMaterialSelection on the open database; the material
// browse back to layout 1, page mode, the bar on row 4.
void ResetMaterialSelection(App& app);

}  // namespace state
