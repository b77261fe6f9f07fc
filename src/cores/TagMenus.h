// The compound entries of the core "Select by" menu: "C- Miscellaneous",
// "D- Tags" and "M- Match a Core".
#pragma once

namespace state { struct App; }

namespace cores {

// Each returns true when it covered the selection screen (a help page or
// another screen) so that the caller must redraw it completely.
bool MiscellaneousMenu(state::App& app);
bool TaggedCoresMenu(state::App& app);
bool MatchACore(state::App& app);

// The match run of "M- Match a Core" once its questions are answered: the
// bands from core record `reference`'s dimensions and `tolerance` (a
// fraction), then the reset (tags kept) and the form, type (with
// `matchType`) and match passes.
void MatchAgainst(state::App& app, int reference, float tolerance, bool matchType);

}  // namespace cores
