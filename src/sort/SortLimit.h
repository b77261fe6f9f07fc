// The most items a sort takes, and the box that refuses more.
#pragma once

namespace state { struct App; }

namespace sort {

// The sort refuses more than this many selected items.
inline constexpr int kSortLimit = 1000;

// "Sort Limit 1000 items - hit any key..." in a black-on-white box (row 10,
// column 20, one row of 38 columns), then waits for a key. The screen is
// left as it is; the caller redraws.
void SortLimitBox(state::App& app);

}  // namespace sort
