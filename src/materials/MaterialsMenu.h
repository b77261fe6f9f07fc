// The materials menu: the counts of all and of the selected materials, the
// "Select by" menu of sixteen criteria that narrow the selection, and the
// keys that reach the material browse, detail, graphs, sort and output.
#pragma once

namespace state { struct App; }

namespace materials {

// Runs the screen until Escape or F10. Without material records it shows
// "File Mats.db1 Not Found", waits for a key and returns.
void MaterialsMenu(state::App& app);

// Clears the screen and draws the title, the key legend and the status box
// with both counts, in the text colours.
void DrawMaterialsMenuScreen(state::App& app);

// "F- Selected Cores": the "Scanning Cores" and "Scanning Materials" boxes,
// then only the materials of the selected, untagged cores stay selected;
// currentMaterial back to 1 and materialCodeList emptied.
void SelectedCoresCriterion(state::App& app);

}  // namespace materials
