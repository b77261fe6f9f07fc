// The core compare view: seven cores to a page, each a block of three
// colour-banded lines, so the eye can run down one quantity across cores.
//
//   block k (1-7) on rows 3k-1 .. 3k+1 (rows 2 to 22)
//   line 1  record, part number, vendor, form, type, material (bgColor on hlColor)
//   line 2  Lm, Ae, minimum area, Al, weight          (bands from column 10)
//   line 3  dimensions A-H, figure, bobbin            (bands from column 10)
//   row 1 status, row 23 keys, rows 24-25 a legend of the band colours
//
// The view keeps nothing of its own: it pages with scanPosition and
// pageStart like the browse (see CoreStepping.h).
#pragma once

namespace state { struct App; }

namespace corelist {

inline constexpr int kComparePageCores = 7;

// The text row of line `line` (1-3) of block `k` (1-7).
constexpr int CompareRow(int k, int line) { return 3 * k - 2 + line; }

}  // namespace corelist
