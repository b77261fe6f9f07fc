// The compound entries of the core "Select by" menu: "C- Miscellaneous",
// "D- Tags" and "M- Match a Core".
#pragma once

namespace shell { struct App; }

namespace cores {

// Each returns true when it covered the selection screen (a help page or
// another screen) so that the caller must redraw it completely.
bool MiscellaneousMenu(shell::App& app);
bool TaggedCoresMenu(shell::App& app);
bool MatchACore(shell::App& app);

}  // namespace cores
