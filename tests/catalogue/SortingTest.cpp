// The key builds of the sort: every key is the one the record read on its own
// gives, whatever the build's read batches do, on whole files and on a
// core.db3 cut short (the part numbers past its end read as the bytes that
// exist).
#include "catalogue/Sorting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "GeneratedDb.h"
#include "catalogue/SortKeys.h"
#include "db/Database.h"

namespace {

constexpr int kCores = 400;

// Every core at its own position, then some dropped and some tagged.
catalogue::ViewList MixedView(int count) {
  std::vector<int16_t> entries;
  for (int r = 1; r <= count; ++r) entries.push_back(static_cast<int16_t>(r % 7 == 0 ? 0 : r % 5 == 0 ? -r : r));
  return catalogue::ViewList::FromEntries(entries);
}

// The key of `entry` built from its record alone, read into a database of
// its own outside any batch.
std::string CoreKeyAlone(const testsupport::FixtureDb& fx, int entry, const std::vector<int>& choices) {
  db::Database d;
  fx.Open(d);
  db::ReadCore(d, std::abs(entry));
  db::ReadDimensions(d);
  db::ReadPartNumber(d);
  std::string key;
  for (int c : choices) key += catalogue::CoreKeyPart(c, d.core, d.dimensions, d.coreText);
  return key + catalogue::EntryTail(static_cast<int16_t>(entry));
}

class CoreSortKeysTest : public ::testing::TestWithParam<bool> {};

TEST_P(CoreSortKeysTest, EveryKeyIsTheOneItsRecordGivesReadAlone) {
  testsupport::FixtureDb fx;
  fx.contents = testsupport::GenerateContents(kCores, 11);
  fx.Write();
  const bool cutTexts = GetParam();
  if (cutTexts) fx.Truncate("core.db3", fx.ReadRaw("core.db3").size() * 3 / 4);
  db::Database d;
  fx.Open(d);
  const catalogue::ViewList view = MixedView(d.coreCount);
  // Part number first, then the other keys of the menu.
  std::vector<int> choices;
  for (int c = 1; c <= catalogue::kCoreKeyCount; ++c) choices.push_back(c);
  const std::vector<std::string> keys = catalogue::CoreSortKeys(d, view, choices);
  ASSERT_EQ(keys.size(), static_cast<size_t>(view.Selected()) + 1);
  size_t k = 1;
  for (int p = 1; p <= view.Size(); ++p) {
    if (view.Entry(p) == 0) continue;
    const std::string alone = CoreKeyAlone(fx, view.Entry(p), choices);
    EXPECT_EQ(keys[k], alone) << "position " << p;
    ++k;
  }
}

INSTANTIATE_TEST_SUITE_P(WholeAndCutTexts, CoreSortKeysTest, ::testing::Bool());

TEST(MaterialSortKeys, EveryKeyIsTheOneItsRecordGivesReadAlone) {
  testsupport::FixtureDb fx;
  fx.contents = testsupport::GenerateContents(50, 3);
  fx.Write();
  db::Database d;
  fx.Open(d);
  ASSERT_GT(d.materialCount, 1);
  const catalogue::ViewList view = MixedView(d.materialCount);
  std::vector<int> choices;
  for (int c = 1; c <= catalogue::kMaterialKeyCount; ++c) choices.push_back(c);
  const std::vector<std::string> keys = catalogue::MaterialSortKeys(d, view, choices);
  ASSERT_EQ(keys.size(), static_cast<size_t>(view.Selected()) + 1);
  size_t k = 1;
  for (int p = 1; p <= view.Size(); ++p) {
    if (view.Entry(p) == 0) continue;
    db::Database alone;
    fx.Open(alone);
    db::ReadMaterial(alone, view.Record(p));
    std::string expected;
    for (int c : choices) expected += catalogue::MaterialKeyPart(c, alone.material);
    EXPECT_EQ(keys[k++], expected + catalogue::EntryTail(static_cast<int16_t>(view.Entry(p)))) << "position " << p;
  }
}

}  // namespace
