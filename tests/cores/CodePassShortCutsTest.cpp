// The code passes' short cuts: a set that holds every code the column holds
// leaves the view alone, and a view still in record order is narrowed from
// the whole column at once; both keep what the walk over the view keeps.
#include "catalogue/CorePasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "db/Database.h"
#include "state/Resets.h"

namespace {

using corestest::SearchFixture;
using testsupport::CoreBuilder;
using V = std::vector<int>;

// A set that holds every code the column holds keeps every core (the walk is
// left out then); a code beyond the set, or a gap in it, still drops its
// cores, and a tagged core rides through either way. The index is written by
// hand: four cores, column 1 the vendors, one of them 19 (beyond the table of
// the reset set).
TEST(CodePasses, ASetOfEveryCodeKeepsAllAndACodeOutsideItStillDrops) {
  SearchFixture f;
  for (int i = 0; i < 4; ++i) f.Add(CoreBuilder().Material(0, 0, 0));
  f.Open();
  f.h.fx.WriteRaw(db::kIndex, std::vector<uint8_t>{0, 18, 3, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::string all;
  for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
  const struct {
    const char* name;
    std::string set;  // empty: the reset set, codes 0-18
    bool tagFourth;
    V kept;
  } cases[] = {
      {"the reset set, a code beyond it", "", false, {1, 2, 3, 0}},
      {"the reset set, that core tagged", "", true, {1, 2, 3, -4}},
      {"every byte", all, false, {1, 2, 3, 4}},
      {"codes 0-19", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13", 20), false, {1, 2, 3, 4}},
      {"a gap at 3", std::string("\x00\x01\x02\x12\x13", 5), false, {1, 2, 0, 4}},
      {"without 0", std::string("\x03\x12\x13", 3), false, {0, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    state::ResetCoreSelection(f.App());
    if (c.tagFourth) f.Tag(4);
    if (!c.set.empty()) f.App().materials.vendorCodeSet = c.set;
    const int dropped = catalogue::VendorPass(f.App().db, f.App().cores.coreView, f.App().materials.vendorCodeSet);
    EXPECT_EQ(f.View(), c.kept) << c.name;
    int zeros = 0;
    for (int e : c.kept) zeros += e == 0;
    EXPECT_EQ(dropped, zeros) << c.name;
    EXPECT_EQ(f.Sel().coreView.Selected(), 4 - zeros) << c.name;
    f.Sel().coreView.UntagAll();
  }
}

// A view in record order and the same view in another order keep the same
// records, whatever the set: a few codes, most codes, codes in between.
TEST(CodePasses, ARecordOrderedViewAndAReorderedOneKeepTheSameRecords) {
  SearchFixture f;
  constexpr int kCores = 40;
  for (int i = 0; i < kCores; ++i) f.Add(CoreBuilder().Material(0, 0, 0));
  f.Open();
  std::vector<uint8_t> index(4 * kCores, 0);
  for (int r = 0; r < kCores; ++r) index[static_cast<size_t>(r)] = static_cast<uint8_t>((r * 37) % 64);
  f.h.fx.WriteRaw(db::kIndex, index);
  auto setOf = [](int from, int to, int skip) {
    std::string set;
    for (int code = from; code < to; ++code)
      if (code % skip != 0) set.push_back(static_cast<char>(code));
    return set;
  };
  const std::vector<std::string> sets = {setOf(0, 3, 1000), setOf(5, 9, 1000), setOf(0, 40, 7), setOf(0, 256, 5),
                                         setOf(1, 256, 1000), std::string()};
  for (const std::string& set : sets) {
    // Kept records, by record, of the view in record order (one tagged).
    state::ResetCoreSelection(f.App());
    f.Tag(2);
    f.App().materials.vendorCodeSet = set;
    catalogue::VendorPass(f.App().db, f.App().cores.coreView, f.App().materials.vendorCodeSet);
    std::vector<int> inOrder(kCores + 1, 0);
    for (int e : f.View()) inOrder[static_cast<size_t>(std::abs(e))] = e;
    // The same on the view reversed.
    state::ResetCoreSelection(f.App());
    f.Tag(2);
    std::vector<int16_t> reversed;
    for (int e : f.View()) reversed.insert(reversed.begin(), static_cast<int16_t>(e));
    ASSERT_TRUE(f.Sel().coreView.PermuteSelected(reversed));
    f.App().materials.vendorCodeSet = set;
    catalogue::VendorPass(f.App().db, f.App().cores.coreView, f.App().materials.vendorCodeSet);
    std::vector<int> other(kCores + 1, 0);
    for (int e : f.View()) other[static_cast<size_t>(std::abs(e))] = e;
    EXPECT_EQ(inOrder, other) << set.size() << " codes";
    EXPECT_EQ(inOrder[2], -2) << "the tagged core rides through";
    f.Sel().coreView.UntagAll();
  }
}

}  // namespace
