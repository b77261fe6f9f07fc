// The core and material sorts as the user drives them: the key menus, the
// boxes, the new order of the view list and what the screens show after it.
#include "sort/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/CorePasses.h"
#include "catalogue/MaterialSelection.h"
#include "catalogue/SortKeys.h"
#include "corelist/CoreCompare.h"
#include "corelist/CoreListFixture.h"
#include "cores/CoreSelectionMenu.h"
#include "materials/MaterialFixture.h"
#include "sort/SortLimit.h"
#include "state/Resets.h"

namespace {

using corelist_test::CoreListFixture;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;
using V = std::vector<int>;

V Entries(const catalogue::ViewList& list) {
  const auto e = list.Entries();
  return V(e.begin(), e.end());
}

// Cores whose Ae is given per record (records 1..n), every one selected.
struct Cores : CoreListFixture {
  explicit Cores(const std::vector<int>& ae) {
    for (size_t r = 0; r < ae.size(); ++r)
      Add(CoreBuilder("P" + std::to_string(r + 1)).Ae(ae[r]).Form(6));
    Open();
  }
  catalogue::ViewList& View() { return App().cores.coreView; }
  bool Sort(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { sort::SortCores(app); });
  }
};

// Down presses that move a menu's bar from entry 1 to `entry`.
std::vector<std::string> To(int entry, const std::string& closing) {
  std::vector<std::string> keys(static_cast<size_t>(entry - 1), "Down");
  keys.push_back(closing);
  return keys;
}

TEST(SortCores, DroppedPositionsKeepTheirPlaceAndOnlyEntriesMove) {
  Cores f({10, 20, 30, 40, 50});  // Ae rises with the record number
  f.View() = catalogue::ViewList::FromEntries({5, 0, 3, 0, 1});
  EXPECT_TRUE(f.Sort(To(7, "F10")));  // by Ae alone
  EXPECT_EQ(Entries(f.View()), (V{1, 0, 3, 0, 5}));
  EXPECT_EQ(f.View().Selected(), 3);
}

TEST(SortCores, EqualKeysOrderByTheEntryBytesSoRecord256ComesBeforeRecord1) {
  std::vector<int> ae(256, 700);
  Cores f(ae);
  std::vector<int16_t> only(256, 0);
  only[0] = 1;
  only[255] = 256;
  f.View() = catalogue::ViewList::FromEntries(only);
  EXPECT_TRUE(f.Sort(To(7, "F10")));
  EXPECT_EQ(f.View().Entry(1), 256);
  EXPECT_EQ(f.View().Entry(256), 1);
}

TEST(SortCores, ATaggedCoreTravelsWithItsTagAndTheCountsStay) {
  Cores f({90, 80, 70, 60, 50, 40, 30, 20, 10});
  f.View().Tag(7);  // record 7, Ae 30
  EXPECT_TRUE(f.Sort(To(7, "F10")));
  EXPECT_EQ(Entries(f.View()), (V{9, 8, -7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(f.View().Tagged(), 1);
  EXPECT_EQ(f.View().Selected(), 9);
}

TEST(SortCores, AThousandCoresComeOutByKeyThenByEntryBytes) {
  std::vector<int> ae;
  uint32_t x = 12345;
  for (int r = 0; r < 1000; ++r) {
    x = x * 1103515245u + 12345u;
    ae.push_back(static_cast<int>((x >> 16) % 200));  // many equal keys
  }
  Cores f(ae);
  f.View().Tag(500);
  EXPECT_TRUE(f.Sort(To(7, "F10")));
  std::vector<int> want;
  for (int r = 1; r <= 1000; ++r) want.push_back(r == 500 ? -500 : r);
  std::sort(want.begin(), want.end(), [&](int a, int b) {
    const int ra = std::abs(a), rb = std::abs(b);
    if (ae[ra - 1] != ae[rb - 1]) return ae[ra - 1] < ae[rb - 1];
    const auto ua = static_cast<uint16_t>(a), ub = static_cast<uint16_t>(b);
    if ((ua & 0xFF) != (ub & 0xFF)) return (ua & 0xFF) < (ub & 0xFF);
    return (ua >> 8) < (ub >> 8);
  });
  EXPECT_EQ(Entries(f.View()), want);
  EXPECT_EQ(f.View().Tagged(), 1);
}

TEST(SortCores, F10OnTheFirstMenuSortsByPartNumberWhateverCameBefore) {
  Cores f({5, 4, 3, 2, 1, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_TRUE(f.Sort(To(7, "F10")));  // by Ae first
  EXPECT_EQ(f.View().Entry(1), 5);
  EXPECT_TRUE(f.Sort({"F10"}));  // the menu starts on "1-pn" again
  EXPECT_EQ(Entries(f.View()), (V{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(SortCores, EnterOnVendorThenF10OnLmSortsByVendorThenLm) {
  CoreListFixture f;
  f.Add(CoreBuilder("a").Material(5, 0, 1).Lm(300));
  f.Add(CoreBuilder("b").Material(2, 0, 1).Lm(900));
  f.Add(CoreBuilder("c").Material(5, 0, 1).Lm(100));
  f.Add(CoreBuilder("d").Material(2, 0, 1).Lm(200));
  f.Open();
  std::vector<int> chosen;
  std::vector<std::string> keys = To(2, "Enter");
  for (const std::string& k : To(6, "F10")) keys.push_back(k);
  f.h.Keys(keys);
  EXPECT_TRUE(f.h.Run([&](state::App& app) { chosen = sort::ChooseCoreKeys(app); }));
  EXPECT_EQ(chosen, (std::vector<int>{2, 6}));
  f.h.Keys(keys);
  EXPECT_TRUE(f.h.Run([](state::App& app) { sort::SortCores(app); }));
  EXPECT_EQ(Entries(f.App().cores.coreView), (V{4, 2, 3, 1}));
}

TEST(SortCores, FourEntersSortAtOnceOnFourKeys) {
  Cores f({3, 1, 2});
  std::vector<int> chosen;
  f.h.Keys({"Enter", "Enter", "Enter", "7"});  // a hot key counts as Enter
  EXPECT_TRUE(f.h.Run([&](state::App& app) { chosen = sort::ChooseCoreKeys(app); }));
  EXPECT_EQ(chosen, (std::vector<int>{1, 1, 1, 7}));
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
  EXPECT_TRUE(f.Sort({"Enter", "Enter", "Enter", "Enter"}));  // no F10 needed
  EXPECT_EQ(Entries(f.View()), (V{1, 2, 3}));
}

TEST(SortCores, TheMenusCascadeToTheRightWithTheirTitlesAndTheHint) {
  Cores f({1});
  std::vector<pc::TextScreen> seen;
  f.h.fe.OnWait([&](const pc::TextScreen& s) { seen.push_back(s); });
  // A longer hint of the screen underneath is blanked, not shown past the end.
  f.App().machine.text.Locate(24, 1);
  f.App().machine.text.Print(std::string(41, 'x') + "F10 to choose a reference");
  f.Sort({"Enter", "Enter", "Enter", "Esc"});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].TextAt(24, 1, 80), "esc to exit, no sort   F10 to sort" + std::string(46, ' '));
  const char* titles[] = {"Sort By", "Second", "Third", "Fourth"};
  for (int k = 1; k <= 4; ++k) {
    const pc::TextScreen& s = seen[static_cast<size_t>(k - 1)];
    const int left = 7 * k + 18;
    EXPECT_EQ(s.TextAt(2, left, 1), "\xDA") << k;
    EXPECT_EQ(s.TextAt(23, left + 11, 1), "\xD9") << k;  // 20 rows, 10 columns
    EXPECT_NE(s.TextAt(2, left + 1, 10).find(titles[k - 1]), std::string::npos) << k;
    EXPECT_EQ(s.TextAt(3, left + 1, 10), "1-pn      ") << k;
    EXPECT_EQ(s.TextAt(22, left + 1, 10), "K-Ae*Aw   ") << k;
    EXPECT_EQ(s.At(4, left + 1).fg, 0) << k;
    EXPECT_EQ(s.At(4, left + 1).bg, 7) << k;
  }
}

TEST(SortCores, EscapeOrAnyOtherClosingKeySortsNothingAndBuzzes) {
  const std::vector<std::vector<std::string>> scripts{
      {"Esc"}, {"Enter", "Esc"}, {"Enter", "Enter", "Enter", "Esc"}, {"Down", "X"}};
  for (const auto& keys : scripts) {
    Cores f({3, 2, 1});
    EXPECT_TRUE(f.Sort(keys));
    EXPECT_EQ(Entries(f.View()), (V{1, 2, 3})) << keys.size();
    EXPECT_EQ(f.h.Buzzes(), 1) << keys.size();
    EXPECT_NE(f.h.Text(11, 36, 8), "Indexing");  // no box: nothing was started
  }
}

TEST(SortCores, TheIndexingAndSortingBoxesBlinkInTheTextColour) {
  Cores f({2, 1});
  EXPECT_TRUE(f.Sort({"F10"}));
  EXPECT_EQ(f.h.Text(10, 35, 1), "\xDA");
  EXPECT_EQ(f.h.Text(11, 36, 8), "Indexing");
  EXPECT_EQ(f.h.Text(13, 38, 7), "Sorting");
  EXPECT_EQ(f.h.Text(14, 46, 1), "\xD9");
  for (const auto& [row, col] : {std::pair{11, 36}, std::pair{13, 38}}) {
    EXPECT_TRUE(f.h.Cell(row, col).blink) << row;
    EXPECT_EQ(f.h.Cell(row, col).fg, 2) << row;
    EXPECT_EQ(f.h.Cell(row, col).bg, 0) << row;
  }
  EXPECT_FALSE(f.App().machine.text.Blinking());  // normal colours afterwards
}

TEST(SortCores, NothingSelectedStillShowsTheBoxesAndChangesNothing) {
  Cores f({1, 2});
  f.View() = catalogue::ViewList::FromEntries({0, 0});
  EXPECT_TRUE(f.Sort({"F10"}));
  EXPECT_EQ(f.h.Text(11, 36, 8), "Indexing");
  EXPECT_EQ(Entries(f.View()), (V{0, 0}));
}

TEST(SortCores, DimensionsOfTheTwoScalesThatAreEqualSortByRecordNumber) {
  CoreListFixture f;
  f.Add(CoreBuilder("x").Dim('A', 20000));
  f.Add(CoreBuilder("y").Dim('A', 12500));  // 12.5 mm in 0.001 mm
  f.Add(CoreBuilder("z").Dim('A', -1250));  // 12.5 mm in 0.01 mm
  f.Open();
  f.h.Keys(To(10, "F10"));
  EXPECT_TRUE(f.h.Run([](state::App& app) { sort::SortCores(app); }));
  EXPECT_EQ(Entries(f.App().cores.coreView), (V{2, 3, 1}));
}

TEST(SortCores, TheBrowseShowsTheNewOrderAndACriterionTestsTheRecordsNamed) {
  Cores f({50, 40, 30, 20, 10});
  std::vector<std::string> keys{"S"};
  for (const std::string& k : To(7, "F10")) keys.push_back(k);
  keys.push_back("Esc");
  EXPECT_TRUE(f.Browse(keys));
  EXPECT_EQ(f.RecordOn(4), "   5");
  EXPECT_EQ(f.RecordOn(8), "   1");
  // Ae from 0.015 to 0.045 cm^2 keeps records 4, 3 and 2 wherever they stand.
  f.App().cores.aeRange = {0.015f, 0.045f};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kAe));
  EXPECT_EQ(Entries(f.View()), (V{0, 4, 3, 2, 0}));
}

TEST(SortCores, TheSelectionScreensF8SortsAndRedraws) {
  Cores f({3, 2, 1});
  std::vector<std::string> keys{"F8"};
  for (const std::string& k : To(7, "F10")) keys.push_back(k);
  keys.push_back("F10");
  f.h.Keys(keys);
  EXPECT_TRUE(f.h.Run([](state::App& app) { cores::CoreSelectionMenu(app); }));
  EXPECT_EQ(Entries(f.View()), (V{3, 2, 1}));
  EXPECT_EQ(f.List().scanPosition, 0);
}

// ---- materials ----------------------------------------------------------

struct Materials {
  testsupport::AppHarness h;
  void Open() {
    h.fx.AddCore(CoreBuilder("c"));
    h.fx.Write();
    state::App& app = h.NewApp();
    h.fx.Open(app.db);
    state::ResetMaterialSelection(app);
  }
  catalogue::ViewList& View() { return h.App().materials.materialView; }
  bool Sort(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { sort::SortMaterials(app); });
  }
};

// In the values' order, not as their decimal texts would compare (12
// before 5.5).
TEST(SortMaterials, LossFactorsSortInTheirNumericOrder) {
  Materials f;
  for (float loss : {5.5f, 12.0f, 3.0f}) {
    MaterialBuilder m(1, 0, 0);
    m.entry.record.relativeLossFactor = loss;
    f.h.fx.AddMaterial(m);
  }
  f.Open();
  EXPECT_TRUE(f.Sort(To(8, "F10")));
  EXPECT_EQ(Entries(f.View()), (V{3, 1, 2}));
}

TEST(SortMaterials, F10OnTheFirstMenuSortsByThatKeyThenByVendor) {
  Materials f;
  f.h.fx.AddMaterial(MaterialBuilder(4, 0, 0));
  f.h.fx.AddMaterial(MaterialBuilder(2, 0, 0));
  f.h.fx.AddMaterial(MaterialBuilder(3, 0, 0));
  f.Open();
  std::vector<int> chosen;
  f.h.Keys(To(7, "F10"));  // "8- Coercive Force", all 0 here
  EXPECT_TRUE(f.h.Run([&](state::App& app) { chosen = sort::ChooseMaterialKeys(app); }));
  EXPECT_EQ(chosen, (std::vector<int>{7, 1}));
  EXPECT_TRUE(f.Sort(To(12, "F10")));  // "D- Max Frequency" adds nothing: by vendor
  EXPECT_EQ(Entries(f.View()), (V{2, 3, 1}));
}

TEST(SortMaterials, TwoMenusWithTheirTitlesAndABoxThatDoesNotBlink) {
  Materials f;
  f.h.fx.AddMaterial(MaterialBuilder(4, 1, 0));
  f.h.fx.AddMaterial(MaterialBuilder(4, 0, 0));
  f.Open();
  std::vector<pc::TextScreen> seen;
  f.h.fe.OnWait([&](const pc::TextScreen& s) { seen.push_back(s); });
  f.h.App().machine.text.Locate(24, 1);
  f.h.App().machine.text.Print(std::string(79, 'x'));
  EXPECT_TRUE(f.Sort({"Enter", "2"}));  // vendor, then type (hot key "2")
  EXPECT_EQ(Entries(f.View()), (V{2, 1}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].TextAt(24, 1, 80), "esc to exit, no sort   F10 to sort" + std::string(46, ' '));
  EXPECT_EQ(seen[0].TextAt(4, 3, 1), "\xDA");
  EXPECT_NE(seen[0].TextAt(4, 4, 26).find("Sort by"), std::string::npos);
  EXPECT_EQ(seen[0].TextAt(5, 4, 26), "1- Vendor                 ");
  EXPECT_EQ(seen[0].TextAt(16, 4, 26), "D- Max Frequency          ");
  EXPECT_EQ(seen[1].TextAt(6, 7, 1), "\xDA");
  EXPECT_NE(seen[1].TextAt(6, 8, 26).find("Then Sort by"), std::string::npos);
  EXPECT_EQ(f.h.Text(11, 36, 8), "Indexing");
  EXPECT_FALSE(f.h.Cell(11, 36).blink);
  EXPECT_FALSE(f.h.Cell(13, 38).blink);
}

TEST(SortMaterials, EscapeSortsNothing) {
  Materials f;
  f.h.fx.AddMaterial(MaterialBuilder(4, 0, 0));
  f.h.fx.AddMaterial(MaterialBuilder(2, 0, 0));
  f.Open();
  for (const auto& keys : {std::vector<std::string>{"Esc"}, std::vector<std::string>{"Enter", "Esc"}}) {
    EXPECT_TRUE(f.Sort(keys));
    EXPECT_EQ(Entries(f.View()), (V{1, 2}));
  }
  EXPECT_EQ(f.h.Buzzes(), 2);
}

TEST(SortMaterials, MoreThanAThousandSelectedAreRefusedWithTheLimitBox) {
  Materials f;
  f.h.fx.AddMaterial(MaterialBuilder(4, 0, 0));
  f.Open();
  std::vector<int16_t> many;
  for (int r = 1001; r >= 1; --r) many.push_back(static_cast<int16_t>(r));
  f.View() = catalogue::ViewList::FromEntries(many);
  const catalogue::ViewList before = f.View();
  std::vector<pc::TextScreen> seen;
  f.h.fe.OnWait([&](const pc::TextScreen& s) { seen.push_back(s); });
  EXPECT_TRUE(f.Sort({"Space"}));
  ASSERT_EQ(seen.size(), 1u);  // the box's key, and no menu
  EXPECT_EQ(seen[0].TextAt(11, 21, 38), "Sort Limit 1000 items - hit any key...");
  EXPECT_EQ(f.View(), before);
}

// ---- what the list screens show after a sort ------------------------------

std::string Trimmed(std::string s) { return materials_test::Trim(std::move(s)); }

// The material browse, on its second page, sorts by initial permeability
// (S or F8, the third entry, F10): the page is drawn again from the first
// material, now the one of the lowest permeability. Records 1-24 are TDK
// ferrites H5A to H1B whose permeability falls with the record number, so
// the new order is the old one turned round.
std::vector<std::string> MaterialBrowseAfterSort(const std::string& sortKey) {
  materials_test::MaterialFixture f;
  for (int k = 0; k < 24; ++k) f.Add(materials_test::Tdk(k).Mu(100.0f * static_cast<float>(24 - k)));
  f.Open();
  f.Browse({"PgDn", sortKey, "Down", "Down", "F10"});
  return {Trimmed(f.h.Text(4, 19, 5)), Trimmed(f.h.Text(5, 19, 5)), Trimmed(f.h.Text(6, 19, 5)),
          Trimmed(f.h.Text(23, 19, 5))};
}

// The compare view, one core down, sorts by Ae (the seventh entry, F10):
// the blocks are drawn again from the first core of the new order.
std::vector<std::string> CompareAfterSort(const std::string& sortKey) {
  Cores f({90, 80, 70, 60, 50, 40, 30, 20, 10});
  std::vector<std::string> keys{"Down", sortKey};
  for (const std::string& k : To(7, "F10")) keys.push_back(k);
  f.Compare(keys);
  std::vector<std::string> blocks;
  for (int k = 1; k <= corelist::kComparePageCores; ++k) blocks.push_back(Trimmed(f.RecordOn(corelist::CompareRow(k, 1))));
  return blocks;
}

TEST(SortScreens, TheMaterialBrowseAndTheCompareViewShowTheNewOrderFromItsStart) {
  const struct {
    const char* screen;
    std::vector<std::string> (*run)(const std::string& sortKey);
    std::vector<std::string> shown;
  } cases[] = {
      // Records 24, 23, 22 and, on the page's last row, 5.
      {"material browse", MaterialBrowseAfterSort, {"H1B", "PC40", "PC30", "H5D"}},
      // Records 9 down to 3 in the seven blocks.
      {"compare view", CompareAfterSort, {"9", "8", "7", "6", "5", "4", "3"}},
  };
  for (const auto& c : cases)
    for (const char* key : {"S", "F8"}) EXPECT_EQ(c.run(key), c.shown) << c.screen << ", " << key;
}

}  // namespace
