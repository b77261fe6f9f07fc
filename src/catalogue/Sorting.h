// Sorting a view list: one key string per selected record, in position
// order (see catalogue/SortKeys.h for the parts), the strings sorted in
// memory (catalogue/SortEngine.h), and the entries carried at the keys' ends
// written back into the selected positions. Dropped positions keep their
// place; a tagged core keeps its tag because its negative entry travels in
// its key; the counts do not change. No sort limit here: the screens refuse
// more than their limit before their menus.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "catalogue/ViewList.h"

namespace db { struct Database; }

namespace catalogue {

// The key strings of the selected cores of `coreView` for the chosen
// core-menu entries: entry n (from 1; entry 0 is empty) is the key of the
// n-th selected position. Reads every named record once, through db's
// shared buffers.
std::vector<std::string> CoreSortKeys(db::Database& db, const ViewList& coreView, std::span<const int> choices);
std::vector<std::string> MaterialSortKeys(db::Database& db, const ViewList& materialView,
                                          std::span<const int> choices);

// Sorts `sortKeys` (entry 0 unused) and writes the entries their ends carry
// into the selected positions of `list`, whose keys they are.
void ApplySortKeys(ViewList& list, std::vector<std::string>& sortKeys);

// The two together.
void SortCoreView(db::Database& db, ViewList& coreView, std::span<const int> choices);
void SortMaterialView(db::Database& db, ViewList& materialView, std::span<const int> choices);

}  // namespace catalogue
