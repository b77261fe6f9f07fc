// The pager over small view lists with dropped and tagged entries, with
// pages of three rows and both screens' rules.
#include "catalogue/Pager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using catalogue::BarBelowEntries;
using catalogue::BarMove;
using catalogue::BarStep;
using catalogue::EndPage;
using catalogue::PageRules;
using catalogue::Pager;
using catalogue::PastLastPage;
using catalogue::ScrollsUntil;
using catalogue::ViewList;
using V = std::vector<int>;

}  // namespace

namespace catalogue {
// GoogleTest finds this by the namespace of its argument, so it has to stand in catalogue and not
// in the unnamed namespace. It makes a failed BarStep comparison readable.
void PrintTo(const BarStep& step, std::ostream* out) {
  // Indexed by the number of the BarMove value, so the names must keep the order of that
  // enumeration, and a new value needs a name here.
  static const char* const moves[] = {"moved", "refused", "scrolled", "at edge"};
  *out << moves[static_cast<int>(step.move)] << ", row " << step.row << ", start " << step.start;
}
}  // namespace catalogue

namespace {

// The two sets of rules the browses use, on pages of three rows: the core
// browse's and the material browse's.
constexpr PageRules kCoreRules{3, PastLastPage::kRefused, ScrollsUntil::kLastPositionShown,
                               EndPage::kLastRowsSelected, BarBelowEntries::kStays};
// Both sets agree on what a page holds and differ only at the ends of the list. On kGapped, PgDn
// after 8 answers 10 here and is refused by the core rules, End answers 7 against 5, and scrolling
// on from 5 stays at 5 against 7.
constexpr PageRules kMaterialRules{3, PastLastPage::kEmptyPage, ScrollsUntil::kLastSelectedShown,
                                   EndPage::kEndingOnLastPosition, BarBelowEntries::kSettles};

// Nine positions: 2, 3 (tagged), 5, 7 and 8 selected; 1, 4, 6 and the last,
// 9, dropped. Past the end is 10.
const ViewList kGapped = ViewList::FromEntries({0, 2, -3, 0, 5, 0, 7, 8, 0});
// Five positions ending on a selected one: 1, 3, 4 (tagged) and 5. Past the end is 6.
const ViewList kEndsSelected = ViewList::FromEntries({1, 0, 3, -4, 5});
// Three positions, none selected; and a list without positions.
const ViewList kNoneSelected = ViewList::FromEntries({0, 0, 0});
// Past the end is always Size() + 1, so here it is 1, and every row of every page holds 1.
const ViewList kEmpty;

// A page is filled with selected positions from its start on, and rows left over repeat the
// position past the end. From 6 on the gapped list, 6 is dropped, 7 and 8 follow, 9 is dropped,
// and the third row gets 10. Starts before the list or beyond it (-3, 25) are accepted too.
TEST(Pager, APageShowsTheSelectedPositionsFromItsStartThenPastTheEnd) {
  const struct {
    const char* list;
    const ViewList& view;
    int start;
    V rows;
  } cases[] = {
      {"gapped", kGapped, -3, {2, 3, 5}},
      {"gapped", kGapped, 0, {2, 3, 5}},
      {"gapped", kGapped, 1, {2, 3, 5}},  // a dropped start: the page from the next selected one
      {"gapped", kGapped, 2, {2, 3, 5}},
      {"gapped", kGapped, 3, {3, 5, 7}},  // a tagged entry is shown like the others
      {"gapped", kGapped, 4, {5, 7, 8}},
      {"gapped", kGapped, 6, {7, 8, 10}},
      {"gapped", kGapped, 8, {8, 10, 10}},
      {"gapped", kGapped, 9, {10, 10, 10}},
      {"gapped", kGapped, 10, {10, 10, 10}},
      {"gapped", kGapped, 25, {10, 10, 10}},
      {"ends selected", kEndsSelected, 2, {3, 4, 5}},
      {"none selected", kNoneSelected, 1, {4, 4, 4}},
      {"empty", kEmpty, 1, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    const Pager pages(c.view, kCoreRules);
    const std::string what = std::string(c.list) + " from " + std::to_string(c.start);
    EXPECT_EQ(pages.Page(c.start), c.rows) << what;
    // Rows count from 0. OnRow and LastOnPage must give the same answers as the whole page, since
    // the page steps rely on them.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(pages.OnRow(c.start, row), c.rows[static_cast<size_t>(row)]) << what;
    // On a short page this is the position past the end, not the last entry: from 6 it is 10, not
    // 8. PgDn has to cope with that value.
    EXPECT_EQ(pages.LastOnPage(c.start), c.rows.back()) << what;
    EXPECT_EQ(Pager(c.view, kMaterialRules).Page(c.start), c.rows) << what << ": the rules do not change a page";
  }
}

// One page step of one screen's rules, from one start.
struct StepCase {
  const char* what;
  // The list and the rules are held by reference, so both must outlive the table. The cases use
  // constants of this file, or a local declared before the table.
  const ViewList& view;
  const PageRules& rules;
  // Steps that can't be refused return a plain int, which converts to a filled optional, so one
  // table serves them and PageDown alike.
  std::function<std::optional<int>(const Pager&)> step;
  std::optional<int> start;  // the page start answered; none when refused
};

// Each case gets a new Pager, as a step depends only on the list, the rules and the start passed
// in. An empty optional equals only another empty one, so a refusal can't pass for a start.
void CheckSteps(const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) EXPECT_EQ(c.step(Pager(c.view, c.rules)), c.start) << c.what;
}

// PgUp goes back as many selected positions as the page has rows, three here, and stops at the
// first one. From 8 it passes 7 and 5 and lands on 3; from 5 there are only 3 and 2, so it lands
// on 2. A StepBack of no steps from a dropped position goes forward instead: 6 answers 7.
TEST(Pager, HomeAndPgUpGoToTheTopOrTwentyBack) {
  CheckSteps({
      {"Home", kGapped, kCoreRules, [](const Pager& p) { return p.Top(); }, 2},
      {"Home, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.Top(); }, 4},
      {"Home, no positions", kEmpty, kMaterialRules, [](const Pager& p) { return p.Top(); }, 1},
      {"PgUp from 8", kGapped, kCoreRules, [](const Pager& p) { return p.PageUp(8); }, 3},
      {"PgUp from 5: fewer before it", kGapped, kMaterialRules, [](const Pager& p) { return p.PageUp(5); }, 2},
      {"PgUp at the top", kGapped, kCoreRules, [](const Pager& p) { return p.PageUp(2); }, 2},
      {"PgUp from the empty page", kGapped, kMaterialRules, [](const Pager& p) { return p.PageUp(10); }, 5},
      {"PgUp, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.PageUp(4); }, 4},
      {"StepBack from a dropped position", kGapped, kCoreRules,
       [](const Pager&) { return catalogue::StepBack(kGapped, 6, 2); }, 3},
      {"StepBack no steps", kGapped, kCoreRules, [](const Pager&) { return catalogue::StepBack(kGapped, 6, 0); }, 7},
  });
}

// The gapped list separates the two rules. The core rules take the last three selected, 5, 7 and
// 8, and start at 5. The material rules give the last row to position 9 although it is dropped, so
// 7 and 8 stand above it and the start is 7.
TEST(Pager, EndShowsTheLastSelectedOrThePageEndingOnTheLastPosition) {
  const ViewList fewerThanAPage = ViewList::FromEntries({0, 2, 0, 0});
  CheckSteps({
      // The last position dropped: the core browse's End still fills the
      // page, the material browse's leaves its last row empty.
      {"core, gapped", kGapped, kCoreRules, [](const Pager& p) { return p.End(); }, 5},
      {"material, gapped", kGapped, kMaterialRules, [](const Pager& p) { return p.End(); }, 7},
      // With the last position selected the two agree.
      {"core, ends selected", kEndsSelected, kCoreRules, [](const Pager& p) { return p.End(); }, 3},
      {"material, ends selected", kEndsSelected, kMaterialRules, [](const Pager& p) { return p.End(); }, 3},
      {"core, fewer than a page", fewerThanAPage, kCoreRules, [](const Pager& p) { return p.End(); }, 2},
      {"material, fewer than a page", fewerThanAPage, kMaterialRules, [](const Pager& p) { return p.End(); }, 2},
      {"core, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.End(); }, 4},
      {"material, none selected", kNoneSelected, kMaterialRules, [](const Pager& p) { return p.End(); }, 4},
      {"material, no positions", kEmpty, kMaterialRules, [](const Pager& p) { return p.End(); }, 1},
  });
}

// PageDown takes the last position shown, not the page's start, and answers the first selected one
// after it. The page from 2 is 2, 3, 5, so its last row gives 5 and the next page starts at 7.
// After 8 only the dropped 9 is left: the core rules refuse, the material rules answer 10 and stay
// there when asked again.
TEST(Pager, PgDnFollowsItsPositionAndPastTheLastIsRefusedOrEmpty) {
  CheckSteps({
      {"core after 5", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(5); }, 7},
      {"core after 0", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(0); }, 2},
      {"core after a dropped position", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(4); }, 5},
      {"core after the last", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(8); }, std::nullopt},
      {"core after position 9", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(9); }, std::nullopt},
      {"core past the end", kGapped, kCoreRules, [](const Pager& p) { return p.PageDown(10); }, std::nullopt},
      {"core, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.PageDown(0); }, std::nullopt},
      {"material after 3", kGapped, kMaterialRules, [](const Pager& p) { return p.PageDown(3); }, 5},
      {"material after the last selected", kGapped, kMaterialRules, [](const Pager& p) { return p.PageDown(8); }, 10},
      {"material after the empty page", kGapped, kMaterialRules, [](const Pager& p) { return p.PageDown(10); }, 10},
      {"material after its last row", kGapped, kMaterialRules,
       [](const Pager& p) { return p.PageDown(p.LastOnPage(2)); }, 7},
      {"material, none selected", kNoneSelected, kMaterialRules, [](const Pager& p) { return p.PageDown(0); }, 4},
  });
}

// A scroll on moves the start to the next selected position. A dropped start counts as the next
// selected one first, so from 4 the page is already that of 5 and the answer is 7. Stopping is
// reported by answering the same start, not by a refusal.
TEST(Pager, ScrollingGoesOneRowUntilTheRulesStopIt) {
  CheckSteps({
      {"back from 5", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollBack(5); }, 3},
      {"back from 3, tagged", kGapped, kMaterialRules, [](const Pager& p) { return p.ScrollBack(3); }, 2},
      {"back at the top", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollBack(2); }, 2},
      {"back from the empty page", kGapped, kMaterialRules, [](const Pager& p) { return p.ScrollBack(10); }, 8},
      {"back, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.ScrollBack(4); }, 4},
      {"core on from 3", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollForward(3); }, 5},
      {"material on from 3", kGapped, kMaterialRules, [](const Pager& p) { return p.ScrollForward(3); }, 5},
      {"material on from dropped 1", kGapped, kMaterialRules, [](const Pager& p) { return p.ScrollForward(1); }, 3},
      {"core on from dropped 4", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollForward(4); }, 7},
      // The last selected on the last row, the last position dropped: the
      // core browse scrolls once more, the material browse stops.
      {"core on from 5", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollForward(5); }, 7},
      {"material on from 5", kGapped, kMaterialRules, [](const Pager& p) { return p.ScrollForward(5); }, 5},
      {"core on from 7, last row empty", kGapped, kCoreRules, [](const Pager& p) { return p.ScrollForward(7); }, 7},
      {"core, ends selected, 1", kEndsSelected, kCoreRules, [](const Pager& p) { return p.ScrollForward(1); }, 3},
      {"core, ends selected, 3", kEndsSelected, kCoreRules, [](const Pager& p) { return p.ScrollForward(3); }, 3},
      {"material, ends selected, 3", kEndsSelected, kMaterialRules,
       [](const Pager& p) { return p.ScrollForward(3); }, 3},
      {"on, none selected", kNoneSelected, kCoreRules, [](const Pager& p) { return p.ScrollForward(4); }, 4},
  });
}

// Inside the page the row changes and the start stays; at its edges the start changes and the row
// stays. The edge starts are those of ScrollBack and ScrollForward (5 goes back to 3), and a
// scroll that gets nowhere is kAtEdge. Moving down to a row past the end is refused, but moving up
// from such a row is allowed.
TEST(Pager, TheBarMovesRowByRowAndScrollsAtThePagesEdges) {
  const struct {
    const char* what;
    const PageRules& rules;
    int start, row, step;
    // Read as move, row, start, while the inputs above are start, row, step.
    BarStep expected;
  } cases[] = {
      {"up inside", kCoreRules, 2, 1, -1, {BarMove::kMoved, 0, 2}},
      {"down onto a tagged entry", kMaterialRules, 2, 0, +1, {BarMove::kMoved, 1, 2}},
      {"down inside", kCoreRules, 5, 1, +1, {BarMove::kMoved, 2, 5}},
      {"down onto a row past the end", kMaterialRules, 7, 1, +1, {BarMove::kRefused, 1, 7}},
      {"down on an empty page", kCoreRules, 10, 0, +1, {BarMove::kRefused, 0, 10}},
      {"up from below a short page", kCoreRules, 7, 2, -1, {BarMove::kMoved, 1, 7}},
      {"up on the first row scrolls", kCoreRules, 5, 0, -1, {BarMove::kScrolled, 0, 3}},
      {"up on the first row of the empty page", kMaterialRules, 10, 0, -1, {BarMove::kScrolled, 0, 8}},
      {"up on the first row at the top", kMaterialRules, 2, 0, -1, {BarMove::kAtEdge, 0, 2}},
      {"down on the last row scrolls", kMaterialRules, 3, 2, +1, {BarMove::kScrolled, 2, 5}},
      {"core: down on the last row past the last", kCoreRules, 5, 2, +1, {BarMove::kScrolled, 2, 7}},
      {"material: down on the last row at the last", kMaterialRules, 5, 2, +1, {BarMove::kAtEdge, 2, 5}},
      {"core: down on an empty last row", kCoreRules, 7, 2, +1, {BarMove::kAtEdge, 2, 7}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pager(kGapped, c.rules).StepBar(c.start, c.row, c.step), c.expected) << c.what;
  }
}

// The page from 7 is 7, 8, 10, so its last entry is on row 1 and a bar on row 2 settles there.
// From 8 only row 0 has an entry. With no entries at all the answer is still row 0, so the bar
// always has a valid row.
TEST(Pager, ABarBelowThePagesEntriesSettlesOnTheLastOrStays) {
  const struct {
    int start, row;
    int material;  // the row it settles on
  } cases[] = {
      {5, 2, 2},   // on an entry: it stays
      {2, 1, 1},
      {7, 2, 1},   // below the last entry
      {8, 2, 0},
      {8, 1, 0},
      {10, 2, 0},  // no entries: row 0
      {10, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string what = "from " + std::to_string(c.start) + " on row " + std::to_string(c.row);
    EXPECT_EQ(Pager(kGapped, kMaterialRules).SettleBar(c.start, c.row), c.material) << what;
    // Under the core rules the row comes back unchanged in every case, also when it lies below the
    // entries.
    EXPECT_EQ(Pager(kGapped, kCoreRules).SettleBar(c.start, c.row), c.row) << what;
  }
}

// A list of `size` positions, each selected, tagged or dropped at random.
ViewList RandomList(std::mt19937& rng, int size) {
  std::vector<int16_t> entries;
  for (int p = 1; p <= size; ++p) {
    // One in four is dropped and one in four tagged, the remaining half plainly selected. Entry p
    // names record p or -p, so a list with no dropped entries is in record order.
    const unsigned kind = rng() % 4;
    entries.push_back(static_cast<int16_t>(kind == 0 ? 0 : kind == 1 ? -p : p));
  }
  return ViewList::FromEntries(entries);
}

// Over many random lists: every start the pager answers is one a page
// shows on its first row, PgDn from the top (from each page's last row)
// meets every selected position once and in order, and a scroll on is
// undone by a scroll back.
TEST(Pager, EveryAnsweredStartIsAFirstRowAndThePagesCoverTheList) {
  // The seed is fixed and the standard defines this generator's output, so each run tests the same
  // lists and a failing trial number can be looked up again.
  std::mt19937 rng(7);
  for (int trial = 0; trial < 400; ++trial) {
    // Sizes run from 0 to 12 and rows from 1 to 4, so empty lists, lists shorter than a page and
    // pages of a single row all occur.
    const ViewList view = RandomList(rng, static_cast<int>(rng() % 13));
    const int rows = 1 + static_cast<int>(rng() % 4);
    // A copy of the constant, because the number of rows is replaced below. Even trials use the
    // core rules, odd ones the material rules.
    PageRules rules = trial % 2 == 0 ? kCoreRules : kMaterialRules;
    rules.rows = rows;
    const Pager pages(view, rules);
    const std::string what = "trial " + std::to_string(trial);
    // The position past the end counts as a first row, since it is what the empty page starts
    // with. It is tested first, so Entry isn't asked for it. Tagged entries are negative, hence
    // the test for not 0 rather than above 0.
    auto isFirstRow = [&](int start) { return start == view.Size() + 1 || view.Entry(start) != 0; };

    V selected, met;
    for (int p = 1; p <= view.Size(); ++p)
      if (view.Entry(p) != 0) selected.push_back(p);
    // The walk has two ways to end, one for each set of rules: a refused PgDn gives no start, and
    // the empty page gives a start beyond Size().
    for (std::optional<int> start = pages.Top(); start && *start <= view.Size();
         start = pages.PageDown(pages.LastOnPage(*start))) {
      for (int p : pages.Page(*start))
        if (p <= view.Size()) met.push_back(p);
    }
    // Comparing whole vectors catches a skipped position, one met twice and one out of order
    // alike.
    EXPECT_EQ(met, selected) << what;

    EXPECT_TRUE(isFirstRow(pages.Top())) << what;
    EXPECT_TRUE(isFirstRow(pages.End())) << what;
    for (int start = 0; start <= view.Size() + 1; ++start) {
      // Dropped starts are skipped because the checks below don't hold for them. On kGapped a
      // scroll on from 4 gives 7, and the scroll back gives 5, not 4.
      if (!isFirstRow(start)) continue;
      EXPECT_TRUE(isFirstRow(pages.PageUp(start))) << what << " PgUp from " << start;
      EXPECT_TRUE(isFirstRow(pages.ScrollBack(start))) << what << " Up from " << start;
      const int on = pages.ScrollForward(start);
      EXPECT_TRUE(isFirstRow(on)) << what << " Down from " << start;
      // When the scroll stopped, a scroll back would leave the start rather than return to it:
      // with the core rules 7 stays at 7 on the gapped list, and back from there is 5.
      if (on != start) {
        EXPECT_EQ(pages.ScrollBack(on), start) << what << " Down then Up from " << start;
      }
      // A refused PgDn has no start to check, so only an answered one is tested.
      if (const std::optional<int> next = pages.PageDown(pages.LastOnPage(start))) {
        EXPECT_TRUE(isFirstRow(*next)) << what << " PgDn from " << start;
      }
    }
  }
}

}  // namespace
