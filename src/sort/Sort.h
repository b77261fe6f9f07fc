// The core sort and the material sort: the key menus, then "Indexing" (one
// key string per selected record, in position order), "Sorting" (the key
// strings in memory) and the write-back of the entries carried at the keys'
// ends into the selected positions. Dropped positions keep their place; a
// tagged core keeps its tag because its negative entry travels in its key;
// the counts do not change.
//
//   key menus --Esc/other--> ErrorBuzz, nothing sorted
//       | Enter on the last menu, or F10
//       v
//   Indexing box -> keys built -> Sorting box -> SortKeyStrings -> write back
#pragma once

#include <span>
#include <string>
#include <vector>

namespace state { struct App; }

namespace sort {

// The core key menus ("Sort By", "Second", "Third", "Fourth"), then the
// sort of coreView. The caller has refused more than kSortLimit selected
// cores; should more arrive, the sort-limit box is shown and nothing is
// sorted. The caller sets scanPosition to 0 and redraws afterwards.
void SortCores(state::App& app);

// The material key menus ("Sort by", "Then Sort by"), then the sort of
// materialView. More than kSortLimit selected materials are refused with
// the sort-limit box before any menu. The caller redraws afterwards.
void SortMaterials(state::App& app);

// The core menus alone: the chosen entries in key order (1 to 4 of them),
// or an empty list when the menus ended without sorting (after ErrorBuzz).
std::vector<int> ChooseCoreKeys(state::App& app);
// The material menus alone: always two entries, or none.
std::vector<int> ChooseMaterialKeys(state::App& app);

// Indexing, sorting and write-back of coreView (materialView) by the given
// key-menu entries, in key order, as the screens run them after their menus:
// the same key parts, the same engine, the "Indexing" and "Sorting" boxes.
// No sort limit here: the screens refuse more than kSortLimit before their
// menus. (A caller without a screen sorts with catalogue/Sorting.h.)
void SortCoresBy(state::App& app, std::span<const int> choices);
void SortMaterialsBy(state::App& app, std::span<const int> choices);

}  // namespace sort
