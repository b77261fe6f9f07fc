// Key building, sorting and write-back of the view lists.
#include "catalogue/Sorting.h"

#include <cstdlib>

#include "catalogue/SortEngine.h"
#include "catalogue/SortKeys.h"
#include "db/ByteFile.h"
#include "db/Database.h"

namespace catalogue {

// The key builds are read batches on the files they read (see
// db::ByteFile::Batch): each file's length is taken once for the whole build,
// not at every record, so building the keys of every core makes no system
// call per core.
std::vector<std::string> CoreSortKeys(db::Database& db, const ViewList& view, std::span<const int> choices) {
  const db::ByteFile::Batch cores(db.core1), dimensions(db.core2), texts(db.core3);
  bool needsPartNumber = false;
  for (int c : choices) needsPartNumber |= c == 1;
  std::vector<std::string> sortKeys(1);
  sortKeys.reserve(static_cast<size_t>(view.Selected()) + 1);
  for (int p = 1; p <= view.Size(); ++p) {
    const int entry = view.Entry(p);
    if (entry == 0) continue;
    db::ReadCore(db, std::abs(entry));
    db::ReadDimensions(db);
    if (needsPartNumber) db::ReadPartNumber(db);
    std::string key;
    for (int c : choices) key += CoreKeyPart(c, db.core, db.dimensions, needsPartNumber ? db.coreText : "");
    key += EntryTail(static_cast<int16_t>(entry));
    sortKeys.push_back(std::move(key));
  }
  return sortKeys;
}

std::vector<std::string> MaterialSortKeys(db::Database& db, const ViewList& view, std::span<const int> choices) {
  const db::ByteFile::Batch materials(db.material1);
  std::vector<std::string> sortKeys(1);
  sortKeys.reserve(static_cast<size_t>(view.Selected()) + 1);
  for (int p = 1; p <= view.Size(); ++p) {
    const int entry = view.Entry(p);
    if (entry == 0) continue;
    db::ReadMaterial(db, std::abs(entry));
    std::string key;
    for (int c : choices) key += MaterialKeyPart(c, db.material);
    key += EntryTail(static_cast<int16_t>(entry));
    sortKeys.push_back(std::move(key));
  }
  return sortKeys;
}

void ApplySortKeys(ViewList& list, std::vector<std::string>& sortKeys) {
  const int n = static_cast<int>(sortKeys.size()) - 1;
  SortKeyStrings(sortKeys, n);
  std::vector<int16_t> order;
  order.reserve(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) order.push_back(EntryFromTail(sortKeys[static_cast<size_t>(k)]));
  list.PermuteSelected(order);
}

void SortCoreView(db::Database& db, ViewList& coreView, std::span<const int> choices) {
  std::vector<std::string> keys = CoreSortKeys(db, coreView, choices);
  ApplySortKeys(coreView, keys);
}

void SortMaterialView(db::Database& db, ViewList& materialView, std::span<const int> choices) {
  std::vector<std::string> keys = MaterialSortKeys(db, materialView, choices);
  ApplySortKeys(materialView, keys);
}

}  // namespace catalogue
