// The core selection screen: the "Select by" menu of criteria, the status
// box with the counts, and the keys that reach the core browse, detail,
// compare, sort, output and statistics screens.
#pragma once

namespace state { struct App; }

namespace cores {

// Runs the screen until Escape or F10.
void CoreSelectionMenu(state::App& app);

// Clears the screen and draws the title, the status box with its labels and
// the database texts, and the key legend.
void DrawCoreSelectionScreen(state::App& app);

// The three counts of the status box: Total, Match and Tag (blank when no
// core is tagged), in the highlight colour; leaves the normal colours set.
void DrawSelectionCounts(state::App& app);

}  // namespace cores
