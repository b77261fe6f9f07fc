// The narrowing passes: what each criterion keeps, how tagged and dropped
// entries are left alone, and what each pass reads.
#include "catalogue/CorePasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cores/CoreSearch.h"
#include "db/Database.h"
#include "SearchFixture.h"
#include "state/Resets.h"

namespace {

using corestest::SearchFixture;
using testsupport::CoreBuilder;
using V = std::vector<int>;

// ---- range criteria ------------------------------------------------------------

// Five cores whose value is below the minimum, on it, inside, on the maximum
// and above it: a pass keeps exactly the middle three.
struct RangeCase {
  // Printed by the failing assertion, since the cases of the table run through the same loop body.
  const char* name;
  // Core i is added as record i + 1, so the five values here end up at view positions 1 to 5.
  std::function<CoreBuilder(int i)> core;  // i = 0..4
  // Must leave both the range and the narrowed view in the App it is given, because the caller
  // checks only the view and its counts.
  std::function<void(state::App&)> run;    // sets the range and runs the pass
};

// Stores the range through a member pointer, then has KeptRange fetch it again by kind. The two
// arguments must therefore name the same criterion: with lmRange and kAe the pass would not run on
// the value just set.
void SetAndRun(state::App& app, catalogue::Range catalogue::CoreSelection::*range, catalogue::Range value,
               catalogue::RangeValue kind) {
  app.cores.*range = value;
  catalogue::RangePass(app.db, app.cores.coreView, kind, catalogue::KeptRange(app.cores, kind));
}

// The raw values straddle the bounds by one stored step where the field is an integer. For lm a
// raw 1000 counts as 10, so 999 is 9.99 and fails while 1000 sits on the minimum; for Ae a raw 500
// counts as 0.5.
const std::vector<RangeCase>& RangeCases() {
  using catalogue::CoreSelection;
  using catalogue::RangeValue;
  // Static because a reference to the table is returned and two tests loop over it. The lambdas
  // capture nothing, so sharing them between the tests carries no state over.
  static const std::vector<RangeCase> cases = {
      {"lm", [](int i) { return CoreBuilder().Lm(V{999, 1000, 1500, 2000, 2001}[i]); },
       [](state::App& a) { SetAndRun(a, &CoreSelection::lmRange, {10, 20}, RangeValue::kLm); }},
      {"Ae", [](int i) { return CoreBuilder().Ae(V{499, 500, 750, 1000, 1001}[i]); },
       [](state::App& a) { SetAndRun(a, &CoreSelection::aeRange, {0.5f, 1.0f}, RangeValue::kAe); }},
      {"Ve", [](int i) { return CoreBuilder().Ve(V{999, 1000, 1500, 2000, 2001}[i]); },
       [](state::App& a) { SetAndRun(a, &CoreSelection::veRange, {10, 20}, RangeValue::kVe); }},
      {"Al",
       [](int i) { return CoreBuilder().Al(std::vector<float>{0.9e-6f, 1e-6f, 1.5e-6f, 2e-6f, 2.1e-6f}[i]); },
       [](state::App& a) { SetAndRun(a, &CoreSelection::alRange, {1e-6f, 2e-6f}, RangeValue::kAl); }},
      // Both weight encodings: 0.01 g steps and (negative) 0.1 g steps.
      {"weight", [](int i) { return CoreBuilder().Weight(V{-99, 1000, -150, -200, 2001}[i]); },
       [](state::App& a) { SetAndRun(a, &CoreSelection::weightRange, {10, 20}, RangeValue::kWeight); }},
      // Both dimension encodings: 0.001 mm steps and (negative) 0.01 mm steps.
      {"dimension A", [](int i) { return CoreBuilder().Dim('A', V{12499, -1250, 15000, 20000, -2001}[i]); },
       [](state::App& a) {
         // In mm the five cores are 12.499, 12.50, 15, 20 and 20.01: the second and the last use
         // the negative 0.01 mm encoding. A pass that took the sign at face value would drop the
         // second core, which lies exactly on the minimum.
         a.cores.dimensionRange = {12.5f, 20};
         catalogue::DimensionPass(a.db, a.cores.coreView, 0, a.cores.dimensionRange);
       }},
      {"dimension H",
       [](int i) { return CoreBuilder().Dim('A', 15000).Dim('H', V{999, 1000, 1500, 2000, 2001}[i]); },
       [](state::App& a) {
         // The dimension index counts from 0 for A, so 7 is H. Each core also has an A of 15 mm,
         // outside 1 to 2, so reading the wrong letter would drop the cores that should stay.
         a.cores.dimensionRange = {1, 2};
         catalogue::DimensionPass(a.db, a.cores.coreView, 7, a.cores.dimensionRange);
       }},
      // Figure 2 is C x D: with C = 10 mm (1 cm) the area is D in cm.
      {"window area",
       [](int i) { return CoreBuilder().Figure(2).Dim('C', 10000).Dim('D', V{4990, 5000, 7500, 10000, 10010}[i]); },
       [](state::App& a) {
         // The area passes borrow dimensionRange, here in cm² and not in mm. With C at 1 cm, a D
         // of 4.99 mm gives 0.499 cm² and fails, 5 mm gives 0.5 and passes, and 10.01 mm gives
         // 1.001 and fails.
         a.cores.dimensionRange = {0.5f, 1.0f};
         catalogue::WindowAreaPass(a.db, a.cores.coreView, a.cores.dimensionRange);
       }},
      // Aw = 1 cm^2, so Ae x Aw is Ae.
      {"Ae*Aw",
       [](int i) {
         return CoreBuilder().Figure(2).Dim('C', 10000).Dim('D', 10000).Ae(V{499, 500, 750, 1000, 1001}[i]);
       },
       [](state::App& a) {
         // The bounds apply to the product: 0.499 × 1 is below the minimum, 0.5 × 1 is on it and
         // 1.001 × 1 is above the maximum.
         a.cores.dimensionRange = {0.5f, 1.0f};
         catalogue::AeAwPass(a.db, a.cores.coreView, a.cores.dimensionRange);
       }},
  };
  return cases;
}

// In a view, a positive entry is a selected core, a negative one a tagged core and 0 a dropped
// one. The outer cores become 0 in place, and the survivors keep their positions.
TEST(RangePasses, KeepTheCoresWithinBothBoundsInclusive) {
  for (const RangeCase& c : RangeCases()) {
    SearchFixture f;
    // A new database is written for each case, because the five cores differ from one criterion to
    // the next.
    for (int i = 0; i < 5; ++i) f.Add(c.core(i));
    f.Open();
    c.run(f.App());
    EXPECT_EQ(f.View(), (V{0, 2, 3, 4, 0})) << c.name;
    EXPECT_EQ(f.Sel().coreView.Selected(), 3) << c.name;
  }
}

// Tagged cores count as selected whether or not they meet the criterion. Here -1, 2, -3 and 4
// remain, which makes 4 selected, 2 of them tagged; only the untagged core 5 falls out.
TEST(RangePasses, TaggedCoresSurviveAndTheCountStaysAtTheTagged) {
  for (const RangeCase& c : RangeCases()) {
    SearchFixture f;
    for (int i = 0; i < 5; ++i) f.Add(c.core(i));
    f.Open();
    f.Tag(1);  // fails the range
    f.Tag(3);  // passes it
    c.run(f.App());
    EXPECT_EQ(f.View(), (V{-1, 2, -3, 4, 0})) << c.name;
    EXPECT_EQ(f.Sel().coreView.Selected(), 4) << c.name;
    EXPECT_EQ(f.Sel().coreView.Tagged(), 2) << c.name;
  }
}

// A positive dimension counts 0.001 mm and a negative one 0.01 mm, so 12500 and -1250 are both
// 12.5 mm. For weights the steps are 0.01 g and 0.1 g, so 1250 and -125 are both 12.5 g. Core 3 is
// one hundredth off in both.
TEST(RangePasses, BothEncodingsOfADimensionAndAWeightDecodeAlike) {
  SearchFixture f;
  f.Add(CoreBuilder().Dim('A', 12500).Weight(1250));
  f.Add(CoreBuilder().Dim('A', -1250).Weight(-125));
  f.Add(CoreBuilder().Dim('A', 12510).Weight(1251));
  f.Open();
  // Lower and upper bound are equal, so the decoded values must hit 12.5 exactly. A rounding
  // difference between the two encodings would drop one of the first two cores.
  f.Sel().dimensionRange = {12.5f, 12.5f};
  catalogue::DimensionPass(f.App().db, f.App().cores.coreView, 0, f.App().cores.dimensionRange);
  EXPECT_EQ(f.View(), (V{1, 2, 0}));

  // Brings core 3 back. Without the reset it would still be dropped from the dimension pass, and
  // the weight pass would prove nothing about it.
  state::ResetCoreSelection(f.App());
  f.Sel().weightRange = {12.5f, 12.5f};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kWeight, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kWeight));
  EXPECT_EQ(f.View(), (V{1, 2, 0}));
}

TEST(RangePasses, AnAbsentDimensionFailsARangeAboveZero) {
  SearchFixture f;
  f.Add(CoreBuilder().Dim('A', 5000));
  f.Add(CoreBuilder().Dim('A', 5000).Dim('B', 3000));
  f.Open();
  // A missing dimension is compared as 0, which is below 0.001, so core 1 goes. Core 2 has a B of
  // 3 mm and stays. Index 1 selects B; both cores have an A, so testing A by mistake would keep
  // them both.
  f.Sel().dimensionRange = {0.001f, 999.99f};
  catalogue::DimensionPass(f.App().db, f.App().cores.coreView, 1, f.App().cores.dimensionRange);
  EXPECT_EQ(f.View(), (V{0, 2}));
}

// ---- every pass ------------------------------------------------------------------

// Passes that, on the fixture below, drop every untagged core.
struct DropAllCase {
  const char* name;
  std::function<void(state::App&)> run;
};

TEST(Passes, ACriterionNoCoreMeetsLeavesOnlyTheTaggedCores) {
  const std::vector<DropAllCase> cases = {
      {"part number", [](state::App& a) { catalogue::PartNumberPass(a.db, a.cores.coreView, "zz"); }},
      {"empty vendor set",
       [](state::App& a) {
         // An empty code set means that no code is accepted, so the untagged cores all go. This
         // differs from MaterialListPass, where an empty list keeps everything.
         a.materials.vendorCodeSet.clear();
         catalogue::VendorPass(a.db, a.cores.coreView, a.materials.vendorCodeSet);
       }},
      {"empty type set",
       [](state::App& a) {
         a.materials.typeCodeSet.clear();
         catalogue::TypePass(a.db, a.cores.coreView, a.materials.typeCodeSet);
       }},
      {"empty form set",
       [](state::App& a) {
         a.cores.formCodeSet.clear();
         catalogue::FormPass(a.db, a.cores.coreView, a.cores.formCodeSet);
       }},
      {"material select list",
       [](state::App& a) {
         // One token of four bytes: vendor 14, type 0, name 1 and the mark 250. The explicit
         // length is needed because the second byte is zero, where a plain C string would end. The
         // cores below are 11, 0, 3, so the token matches none.
         a.materials.materialCodeList = std::string("\x0E\x00\x01\xFA", 4);
         catalogue::MaterialListPass(a.db, a.cores.coreView, a.materials.materialCodeList);
       }},
      {"dimension",
       [](state::App& a) {
         a.cores.dimensionRange = {50, 60};
         catalogue::DimensionPass(a.db, a.cores.coreView, 0, a.cores.dimensionRange);
       }},
      {"notes", [](state::App& a) { catalogue::NotesPass(a.db, a.cores.coreView, "zz"); }},
      {"lm",
       [](state::App& a) {
         // The cores have raw lm values of 100 to 400, which count as 1 to 4, far below 500.
         a.cores.lmRange = {500, 999};
         catalogue::RangePass(a.db, a.cores.coreView, catalogue::RangeValue::kLm, catalogue::KeptRange(a.cores, catalogue::RangeValue::kLm));
       }},
      {"window area",
       [](state::App& a) {
         // C is 5 mm and D about 5 mm, so the window is about 0.25 cm².
         a.cores.dimensionRange = {100, 200};
         catalogue::WindowAreaPass(a.db, a.cores.coreView, a.cores.dimensionRange);
       }},
      {"Ae*Aw",
       [](state::App& a) {
         a.cores.dimensionRange = {100, 200};
         catalogue::AeAwPass(a.db, a.cores.coreView, a.cores.dimensionRange);
       }},
      {"gapped", [](state::App& a) { catalogue::GapPass(a.db, a.cores.coreView, true); }},
      {"figure", [](state::App& a) { catalogue::FigurePass(a.db, a.cores.coreView, 9, true); }},
      {"material tokens",
       [](state::App& a) {
         catalogue::TokenPass(a.db, a.cores.coreView, std::string("\x0E\x00\x01\xFA", 4));
       }},
  };
  for (const DropAllCase& c : cases) {
    SearchFixture f;
    // The four cores miss each criterion above: vendor 11, form 6, figure 2 where 9 is asked for,
    // an A of 10 mm, and notes that say "ungapped" but lack the *G the gap pass looks for. A new
    // case has to miss them as well, or the shared expectation breaks.
    for (int r = 1; r <= 4; ++r)
      f.Add(CoreBuilder("E" + std::to_string(r)).Material(11, 0, 3).Form(6).Figure(2).Lm(100 * r)
                .Dim('A', 10000).Dim('C', 5000).Dim('D', 5000 + r).Notes("ungapped"));
    f.Open();
    // Core 2 fails the criteria like the others, so its survival is due to the tag alone.
    f.Tag(2);
    c.run(f.App());
    EXPECT_EQ(f.View(), (V{0, -2, 0, 0})) << c.name;
    EXPECT_EQ(f.Sel().coreView.Selected(), 1) << c.name;
    EXPECT_EQ(f.Sel().coreView.Tagged(), 1) << c.name;
  }
}

TEST(Passes, DroppedPositionsStayDroppedAndNothingMoves) {
  SearchFixture f;
  for (int r = 1; r <= 4; ++r) f.Add(CoreBuilder().Lm(100 * r));
  f.Open();
  // A sorted view with one position dropped earlier.
  f.Sel().coreView = catalogue::ViewList::FromEntries({4, 0, 2, 1});
  // Entries are record numbers, not positions. Position 1 shows core 4, whose lm is 4, so it is
  // dropped; cores 2 and 1 have lm 2 and 1 and stay at positions 3 and 4. The 0 at position 2 must
  // not be read as a core or filled up.
  f.Sel().lmRange = {1, 3};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kLm, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kLm));
  EXPECT_EQ(f.View(), (V{0, 0, 2, 1}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
}

TEST(Passes, BeginCoreSearchShowsTheBoxAndLeavesTheListAlone) {
  SearchFixture f;
  for (int r = 1; r <= 3; ++r) f.Add(CoreBuilder());
  f.Open();
  f.Tag(3);
  // Both values start non-zero so that the reset to 0 can be seen.
  f.App().coreList.scanPosition = 2;
  f.App().coreList.coreBrowseLayout = 3;
  cores::BeginCoreSearch(f.App());
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);  // the counts stay true until a pass drops entries
  EXPECT_EQ(f.Sel().coreView.Tagged(), 1);
  EXPECT_EQ(f.App().coreList.scanPosition, 0);
  EXPECT_EQ(f.App().coreList.coreBrowseLayout, 0);
  // Three corners of the box in code page 437. It spans columns 34 to 55 of rows 12 to 14, and the
  // twelve letters from column 39 leave four blanks on either side inside the frame.
  EXPECT_EQ(f.h.Text(12, 34, 1), "\xDA");
  EXPECT_EQ(f.h.Text(12, 55, 1), "\xBF");
  EXPECT_EQ(f.h.Text(14, 55, 1), "\xD9");
  EXPECT_EQ(f.h.Text(13, 39, 12), "Searching...");
  EXPECT_EQ(f.View(), (V{1, 2, -3}));  // the view itself is untouched
}

// The second pass starts from the view the first one left, with no reset between them. The lm pass
// drops core 3 (9 is above 5) and the Ae pass drops core 2 (0.9 is above 0.5), so only the core
// meeting both stays.
TEST(Passes, TwoCriteriaInARowActAsAnd) {
  SearchFixture f;
  f.Add(CoreBuilder().Lm(100).Ae(100));
  f.Add(CoreBuilder().Lm(100).Ae(900));
  f.Add(CoreBuilder().Lm(900).Ae(100));
  f.Open();
  f.Sel().lmRange = {0, 5};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kLm, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kLm));
  f.Sel().aeRange = {0, 0.5f};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kAe));
  EXPECT_EQ(f.View(), (V{1, 0, 0}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 1);
}

// ---- code criteria -----------------------------------------------------------------

TEST(CodePasses, KeepTheCoresWhoseCodeIsInTheSet) {
  SearchFixture f;
  f.Add(CoreBuilder().Material(11, 0, 3).Form(6));
  f.Add(CoreBuilder().Material(3, 1, 0).Form(20));
  f.Add(CoreBuilder().Material(14, 0, 1).Form(6));
  f.Open();
  // A code set is a string with one byte per accepted code, here vendors 3 and 14. Core 1 has
  // vendor 11 and goes.
  f.App().materials.vendorCodeSet = std::string("\x03\x0E", 2);
  catalogue::VendorPass(f.App().db, f.App().cores.coreView, f.App().materials.vendorCodeSet);
  EXPECT_EQ(f.View(), (V{0, 2, 3}));

  // Each criterion is tried on the full selection, so the cores dropped by the vendor pass must
  // come back first.
  state::ResetCoreSelection(f.App());
  // The length is given because code 0 is a valid type. Built from the bare literal, the string
  // would be empty and would accept no type.
  f.App().materials.typeCodeSet = std::string("\x00", 1);
  catalogue::TypePass(f.App().db, f.App().cores.coreView, f.App().materials.typeCodeSet);
  EXPECT_EQ(f.View(), (V{1, 0, 3}));

  state::ResetCoreSelection(f.App());
  // Hexadecimal 14 is form 20, the form of core 2 only.
  f.Sel().formCodeSet = std::string("\x14", 1);
  catalogue::FormPass(f.App().db, f.App().cores.coreView, f.App().cores.formCodeSet);
  EXPECT_EQ(f.View(), (V{0, 2, 0}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 1);
}

// The code passes go by index.db alone: an index that disagrees with the core
// records decides.
TEST(CodePasses, ReadTheIndexColumnNotTheCoreRecords) {
  SearchFixture f;
  // The two core records are alike in every coded field, so only the index can tell them apart.
  f.Add(CoreBuilder().Material(11, 0, 3).Form(6).Figure(2));
  f.Add(CoreBuilder().Material(11, 0, 3).Form(6).Figure(2));
  f.Open();
  // Columns of two bytes: vendor, type, form, figure.
  f.h.fx.WriteRaw(db::kIndex, std::vector<uint8_t>{11, 5, 0, 4, 6, 9, 2, 7});
  // The index now gives core 2 vendor 5, type 4, form 9 and figure 7, while its record still says
  // 11, 0, 6 and 2. Each case asks for the index value, so a pass that read the records would keep
  // neither core.
  const struct {
    const char* name;
    std::function<void(state::App&)> run;
    V kept;
  } cases[] = {
      {"vendor", [](state::App& a) { a.materials.vendorCodeSet = "\x05"; catalogue::VendorPass(a.db, a.cores.coreView, a.materials.vendorCodeSet); }, {0, 2}},
      {"type", [](state::App& a) { a.materials.typeCodeSet = "\x04"; catalogue::TypePass(a.db, a.cores.coreView, a.materials.typeCodeSet); }, {0, 2}},
      {"form", [](state::App& a) { a.cores.formCodeSet = "\x09"; catalogue::FormPass(a.db, a.cores.coreView, a.cores.formCodeSet); }, {0, 2}},
      {"figure", [](state::App& a) { catalogue::FigurePass(a.db, a.cores.coreView, 7, true); }, {0, 2}},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so the selection is restored before each run; the rewritten
    // index stays in place.
    state::ResetCoreSelection(f.App());
    c.run(f.App());
    EXPECT_EQ(f.View(), c.kept) << c.name;
  }
}

// The last argument of FigurePass chooses between keeping the figure and excluding it. 259 is 256
// + 3, so its low byte is 3 and core 2 is treated as figure 3 both ways. Figure 0 is an ordinary
// value here: core 4 stays when 3 is excluded.
TEST(CodePasses, FigurePassSelectsOrExcludesByTheLowByte) {
  SearchFixture f;
  f.Add(CoreBuilder().Figure(3));
  f.Add(CoreBuilder().Figure(259));  // low byte 3
  f.Add(CoreBuilder().Figure(4));
  f.Add(CoreBuilder().Figure(0));
  f.Open();
  catalogue::FigurePass(f.App().db, f.App().cores.coreView, 3, true);
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0}));
  state::ResetCoreSelection(f.App());
  catalogue::FigurePass(f.App().db, f.App().cores.coreView, 3, false);
  EXPECT_EQ(f.View(), (V{0, 0, 3, 4}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
}

// ---- material tokens ---------------------------------------------------------------

std::string Token(int vendor, int type, int name, int mark) {
  // The braces list four characters, so zero bytes are kept and the token is always four bytes
  // long. Codes above 127 need the casts too: an int variable in braces would be a narrowing
  // conversion. In the lists below, mark 250 selects a material and 251 excludes it.
  return {static_cast<char>(vendor), static_cast<char>(type), static_cast<char>(name),
          static_cast<char>(mark)};
}

TEST(MaterialNamePass, SelectListsKeepListedMaterialsExcludeListsDropThem) {
  const struct {
    const char* name;
    std::string list;
    V kept;
  } cases[] = {
      {"empty list keeps all", "", {1, 2, 3}},
      {"select one", Token(11, 0, 3, 250), {1, 0, 0}},
      {"select two", Token(3, 1, 0, 250) + Token(11, 0, 3, 250), {1, 2, 0}},
      {"exclude one", Token(3, 1, 0, 251), {1, 0, 3}},
      // One select mark anywhere makes it a select list: the excluded token
      // then simply is not selected.
      {"mixed is a select list", Token(3, 1, 0, 251) + Token(14, 0, 1, 250), {0, 0, 3}},
      {"same code, other type", Token(11, 1, 3, 250), {0, 0, 0}},
  };
  // In the mixed list core 1 is named by no token, yet it goes, because a select list keeps only
  // what it selects. In the last case vendor 11 and name 3 fit core 1 but the type does not:
  // vendor, type and name must agree together.
  for (const auto& c : cases) {
    SearchFixture f;
    f.Add(CoreBuilder().Material(11, 0, 3));
    f.Add(CoreBuilder().Material(3, 1, 0));
    f.Add(CoreBuilder().Material(14, 0, 1));
    f.Open();
    f.App().materials.materialCodeList = c.list;
    catalogue::MaterialListPass(f.App().db, f.App().cores.coreView, f.App().materials.materialCodeList);
    EXPECT_EQ(f.View(), c.kept) << c.name;
  }
}

TEST(MaterialTokenPass, KeepsCoresWhoseTokenOccursAndLeavesTheCountToItsCaller) {
  SearchFixture f;
  f.Add(CoreBuilder().Material(11, 0, 3));
  f.Add(CoreBuilder().Material(3, 1, 0));
  f.Add(CoreBuilder().Material(14, 0, 1));
  f.Open();
  f.Tag(3);
  f.App().coreList.scanPosition = 2;
  // Only a token carrying the select mark 250 keeps a core. Core 1 is in the list with mark 251
  // and is dropped, core 2 is selected, and core 3 is not listed but is tagged.
  catalogue::TokenPass(f.App().db, f.App().cores.coreView, Token(3, 1, 0, 250) + Token(11, 0, 3, 251));
  EXPECT_EQ(f.View(), (V{0, 2, -3}));
  // The view's own count is already right after the pass: core 2 and the tagged core 3.
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
  EXPECT_EQ(f.App().coreList.scanPosition, 2);  // no BeginCoreSearch
}

// ---- text criteria -----------------------------------------------------------------

TEST(TextPasses, PartNumbersAreSearchedAsStoredWithTheTypedTextUpperCased) {
  // Only the typed text is upper-cased. Core 2 is stored in lower case and so is missed both
  // times, even when the typed text is lower case as well. Core 3 stays because the text may occur
  // anywhere in the part number, and "E 2" is too short to contain it.
  for (const char* typed : {"E 25", "e 25"}) {
    SearchFixture f;
    f.Add(CoreBuilder("E 25/13/7-3C90"));
    f.Add(CoreBuilder("e 25/13/7"));
    f.Add(CoreBuilder("TE 25"));
    f.Add(CoreBuilder("E 2"));
    f.Open();
    catalogue::PartNumberPass(f.App().db, f.App().cores.coreView, typed);
    EXPECT_EQ(f.View(), (V{1, 0, 3, 0})) << typed;
  }
}

TEST(TextPasses, NotesAreUpperCasedOnBothSidesCp437LettersIncluded) {
  SearchFixture f;
  f.Add(CoreBuilder().Notes("m\x84ssig \x87"));    // "mässig ç"
  f.Add(CoreBuilder().Notes("M\x8ESSIG \x80"));    // "MÄSSIG Ç"
  // Upper-casing does not strip accents, so the plain a and c of this core do not match the
  // accented letters searched for.
  f.Add(CoreBuilder().Notes("massig c"));
  f.Add(CoreBuilder());
  f.Open();
  // The search text starts in the middle of the word, so it is found as a substring. Both cases of
  // the accented letters must map to the same code page 437 capitals for cores 1 and 2 to match.
  catalogue::NotesPass(f.App().db, f.App().cores.coreView, "\x84ssig \x87");
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0}));
}

// The notes are upper-cased before the search, so "*g0.5" counts as *G. "* G" does not, because of
// the space; core 4 stays in the first run only through its tag. A core without notes counts as
// not gapped.
TEST(TextPasses, GapPassKeepsOrDropsNotesWithStarG) {
  SearchFixture f;
  f.Add(CoreBuilder().Notes("gap *g0.5"));
  f.Add(CoreBuilder().Notes("no gap"));
  f.Add(CoreBuilder().Notes("*G"));
  f.Add(CoreBuilder().Notes("* G"));
  f.Add(CoreBuilder());
  f.Open();
  f.Tag(4);
  catalogue::GapPass(f.App().db, f.App().cores.coreView, true);
  EXPECT_EQ(f.View(), (V{1, 0, 3, -4, 0}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 3);
  // The reset brings dropped cores back but keeps tags: core 4 still shows as -4 in the next
  // expectation.
  state::ResetCoreSelection(f.App());
  catalogue::GapPass(f.App().db, f.App().cores.coreView, false);
  EXPECT_EQ(f.View(), (V{0, 2, 0, -4, 5}));
}

// ---- sizes -------------------------------------------------------------------------

TEST(UniqueSizesPass, KeepsOneCorePerRunOfEqualSizes) {
  // The pass compares neighbours in view order and keeps the first of each run of equal sizes. It
  // does not look for equal sizes farther apart, so a full list of unique sizes needs a view
  // sorted by size.
  SearchFixture f;
  auto sized = [](int a) { return CoreBuilder().Dim('A', a); };
  f.Add(sized(10000));  // 1: X
  f.Add(sized(10000));  // 2: X
  f.Add(sized(20000));  // 3: Y
  f.Add(sized(10000));  // 4: X, not next to 1 and 2 in record order
  f.Open();
  catalogue::UniqueSizesPass(f.App().db, f.App().cores.coreView);
  EXPECT_EQ(f.View(), (V{1, 0, 3, 4}));

  // After a sort that brings the X cores together, one X is left.
  state::ResetCoreSelection(f.App());
  // Core 4 now follows cores 1 and 2, so the run of 10 mm cores covers positions 1 to 3 and only
  // position 1 is kept.
  f.Sel().coreView = catalogue::ViewList::FromEntries({1, 2, 4, 3});
  catalogue::UniqueSizesPass(f.App().db, f.App().cores.coreView);
  EXPECT_EQ(f.View(), (V{1, 0, 0, 3}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
}

// Cores 1-6 name the dimension records X X Y Y X: core 4 is tagged, so the
// pass visits 1 2 3 5 6.
TEST(DimensionPass, ReadsADimensionRecordOnlyWhenTheCoreNamesAnotherOne) {
  SearchFixture f;
  const int x = 15000, y = 25000;
  // The expected read counts rely on cores of equal size sharing one dimension record in the
  // written database.
  for (int a : {x, x, y, y, y, x}) f.Add(CoreBuilder().Dim('A', a));
  f.Open();
  f.Tag(4);
  f.Sel().dimensionRange = {10, 20};
  // Reads for 1 (the first), 3 (Y after X) and 6 (X after Y); 2 and 5 use
  // the record in hand.
  EXPECT_EQ(catalogue::CountedDimensionPass(f.App().db, f.App().cores.coreView, 0, f.App().cores.dimensionRange), 3);
  // X is 15 mm and within 10 to 20, Y is 25 mm and not. Core 4 is a Y that stays because of its
  // tag, which brings the count to 4.
  EXPECT_EQ(f.View(), (V{1, 2, 0, -4, 0, 6}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 4);

  // The first core of a pass reads even when it names the record in hand.
  f.Sel().dimensionRange = {0, 999};
  EXPECT_EQ(catalogue::CountedDimensionPass(f.App().db, f.App().cores.coreView, 0, f.App().cores.dimensionRange), 1);  // visits 1 2 6, all X
  EXPECT_EQ(f.View(), (V{1, 2, 0, -4, 0, 6}));
}

TEST(DimensionPass, CoresSharingARecordInSortedOrderGetTheirOwnSize) {
  SearchFixture f;
  f.Add(CoreBuilder().Dim('B', 8000));   // X
  f.Add(CoreBuilder().Dim('B', 12000));  // Y
  f.Add(CoreBuilder().Dim('B', 8000));   // X
  f.Open();
  // Cores 3 and 1 share the 8 mm size and core 2 has 12 mm. If the record in hand were not
  // replaced at the third position, core 2 would be judged as 8 mm and dropped.
  f.Sel().coreView = catalogue::ViewList::FromEntries({3, 1, 2});  // X X Y
  f.Sel().dimensionRange = {10, 15};
  catalogue::DimensionPass(f.App().db, f.App().cores.coreView, 1, f.App().cores.dimensionRange);
  EXPECT_EQ(f.View(), (V{0, 0, 2}));
}


// ---- damaged records and the buffers a pass leaves -----------------------------

// Sets the 16-bit or 32-bit field at `offset` of core record `record` in the
// written core.db1.
void PatchCore(SearchFixture& f, int record, int offset, int32_t value, int width) {
  // Reads the whole file, changes `width` bytes and writes it back, so the file must already
  // exist. Calling the fixture's Open() afterwards would write the database again, over the patch.
  std::vector<uint8_t> bytes = f.h.fx.ReadRaw(db::kCore1);
  // Record numbers start at 1, so record 1 lies at the start of the file.
  uint8_t* p = bytes.data() + static_cast<size_t>(record - 1) * db::kCoreRecordSize + offset;
  // Stores the low byte first: 999 in two bytes becomes E7 03. The cast to unsigned gives a
  // negative value its two's complement bytes, so -5 in four bytes becomes FB FF FF FF.
  for (int i = 0; i < width; ++i) p[i] = static_cast<uint8_t>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  f.h.fx.WriteRaw(db::kCore1, bytes);
}

// A dimension record outside core.db2 reads as all zeros (no dimension at
// all), a text outside core.db3 as no text; neither reads beyond its file.
TEST(DamagedRecords, ReadAsZerosAndTextsAsTheBytesThatExist) {
  struct Case {
    const char* name;
    std::function<void(state::App&)> run;
    V kept;
  };
  // Undamaged, the three cores would pass all these criteria, so a 0 in `kept` points to the one
  // core whose damage the pass ran into. Core 1 has lost its dimensions, core 2 its notes and core
  // 3 its part number. A range from 0 still keeps core 1, since 0 lies on the bound.
  const std::vector<Case> cases = {
      {"dimension range from 0", [](state::App& a) { a.cores.dimensionRange = {0, 999}; catalogue::DimensionPass(a.db, a.cores.coreView, 0, a.cores.dimensionRange); },
       V{1, 2, 3}},
      {"dimension range above 0",
       [](state::App& a) { a.cores.dimensionRange = {0.001f, 999}; catalogue::DimensionPass(a.db, a.cores.coreView, 0, a.cores.dimensionRange); }, V{0, 2, 3}},
      {"window area above 0",
       [](state::App& a) { a.cores.dimensionRange = {0.001f, 999}; catalogue::WindowAreaPass(a.db, a.cores.coreView, a.cores.dimensionRange); }, V{0, 2, 3}},
      {"Ae*Aw from 0", [](state::App& a) { a.cores.dimensionRange = {0, 999}; catalogue::AeAwPass(a.db, a.cores.coreView, a.cores.dimensionRange); }, V{1, 2, 3}},
      {"notes", [](state::App& a) { catalogue::NotesPass(a.db, a.cores.coreView, "note"); }, V{1, 0, 3}},
      {"gapped", [](state::App& a) { catalogue::GapPass(a.db, a.cores.coreView, true); }, V{1, 0, 3}},
      {"part number", [](state::App& a) { catalogue::PartNumberPass(a.db, a.cores.coreView, "pn"); }, V{1, 2, 0}},
  };
  for (const Case& c : cases) {
    SearchFixture f;
    f.Add(CoreBuilder("PN1").Figure(2).Dim('A', 5000).Dim('C', 10000).Dim('D', 10000).Ae(1000).Notes("note *g"));
    f.Add(CoreBuilder("PN2").Figure(2).Dim('A', 6000).Dim('C', 10000).Dim('D', 10000).Ae(1000).Notes("note *g"));
    f.Add(CoreBuilder("PN3").Figure(2).Dim('A', 7000).Dim('C', 10000).Dim('D', 10000).Ae(1000).Notes("note *g"));
    // Does the steps of the fixture's Open() one by one, because the patches have to go in after
    // the files are written and before they are opened.
    f.h.fx.Write();
    PatchCore(f, 1, db::core_field::kDimensionRecord, 999, 2);      // beyond core.db2
    PatchCore(f, 2, db::core_field::kNotesOffset, 1'000'000, 4);    // beyond core.db3
    PatchCore(f, 3, db::core_field::kPartNumberOffset, -5, 4);      // before core.db3
    f.h.fx.Open(f.App().db);
    state::ResetCoreSelection(f.App());
    c.run(f.App());
    EXPECT_EQ(f.View(), c.kept) << c.name;
  }
}

// A view entry naming a record past the end of core.db1 (a file cut short)
// reads as an all-zero core: Ae 0 passes a range from 0 and fails one above.
TEST(DamagedRecords, ARecordPastTheEndOfTheCoreFileReadsAsZeros) {
  SearchFixture f;
  f.Add(CoreBuilder().Ae(1000));
  f.Add(CoreBuilder().Ae(1000));
  f.Open();
  // The file holds two cores, so entries 40 and 41 point past its end.
  f.Sel().coreView = catalogue::ViewList::FromEntries({1, 2, 40, 41});
  f.Sel().aeRange = {0, 50};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kAe));
  EXPECT_EQ(f.View(), (V{1, 2, 40, 41}));
  // No reset is needed, since the first pass dropped nothing. The stored 1000 counts as 1, so
  // cores 1 and 2 are inside 0.5 to 50.
  f.Sel().aeRange = {0.5f, 50};
  catalogue::RangePass(f.App().db, f.App().cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(f.App().cores, catalogue::RangeValue::kAe));
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0}));
}

// After a pass the shared buffers hold the last core it visited, with the
// dimension record or the text its test reads, as if every core had been
// read into them in turn; a pass that visits nothing leaves them alone.
TEST(Passes, LeaveTheLastVisitedCoreInTheBuffers) {
  struct Case {
    const char* name;
    std::function<void(state::App&)> run;
    const char* text;  // what coreText holds afterwards, or nullptr: unchanged
    bool dimensions;   // whether the dimension buffer holds core 3's
  };
  // The expected texts are in their stored case, "third" and not "THIRD", although the notes are
  // compared in upper case: the buffer must keep the text as read. The unique sizes pass is
  // expected to leave the dimension buffer alone.
  const std::vector<Case> cases = {
      {"Ae", [](state::App& a) { a.cores.aeRange = {0, 0.1f}; catalogue::RangePass(a.db, a.cores.coreView, catalogue::RangeValue::kAe, catalogue::KeptRange(a.cores, catalogue::RangeValue::kAe)); },
       nullptr, false},
      {"dimension", [](state::App& a) { a.cores.dimensionRange = {0, 1}; catalogue::DimensionPass(a.db, a.cores.coreView, 0, a.cores.dimensionRange); }, nullptr,
       true},
      {"window area", [](state::App& a) { a.cores.dimensionRange = {0, 1}; catalogue::WindowAreaPass(a.db, a.cores.coreView, a.cores.dimensionRange); }, nullptr,
       true},
      {"notes", [](state::App& a) { catalogue::NotesPass(a.db, a.cores.coreView, "zz"); }, "third", false},
      {"gap", [](state::App& a) { catalogue::GapPass(a.db, a.cores.coreView, true); }, "third", false},
      {"part number", [](state::App& a) { catalogue::PartNumberPass(a.db, a.cores.coreView, "zz"); }, "P3", false},
      {"unique sizes", [](state::App& a) { catalogue::UniqueSizesPass(a.db, a.cores.coreView); }, nullptr, false},
  };
  for (const Case& c : cases) {
    SearchFixture f;
    f.Add(CoreBuilder("P1").Ae(1500).Dim('A', 5000).Notes("first"));
    f.Add(CoreBuilder("P2").Ae(1600).Dim('A', 6000).Notes("second"));
    f.Add(CoreBuilder("P3").Ae(1700).Dim('A', 7000).Notes("third"));
    f.Add(CoreBuilder("P4").Ae(1800).Dim('A', 8000).Notes("fourth"));
    f.Open();
    f.Tag(4);  // not visited: core 3 is the last the pass looks at
    state::App& a = f.App();
    // Fills the buffers with known contents first: core 1, its 5 mm dimension record and a marker
    // text. ReadDimensions takes no record number, so core 1 has to be read before it. A 5000 or
    // "before" afterwards then shows that the pass did not touch that buffer.
    db::ReadCore(a.db, 1);
    db::ReadDimensions(a.db);
    a.db.coreText = "before";
    c.run(a);
    EXPECT_EQ(a.db.core.effectiveArea, 1700) << c.name;
    EXPECT_EQ(a.db.dimensions.dim[0], c.dimensions ? 7000 : 5000) << c.name;
    EXPECT_EQ(a.db.coreText, c.text ? c.text : "before") << c.name;
  }

  // Every core tagged: nothing is visited and the buffers stay.
  SearchFixture f;
  f.Add(CoreBuilder("P1").Ae(1500).Dim('A', 5000));
  f.Add(CoreBuilder("P2").Ae(1600).Dim('A', 6000));
  f.Open();
  f.Tag(1);
  f.Tag(2);
  state::App& a = f.App();
  // 4321 is the area of neither core, so a read of either one would show. The range would drop
  // both cores if they were visited.
  a.db.core = db::CoreRecord{};
  a.db.core.effectiveArea = 4321;
  a.cores.dimensionRange = {0, 1};
  catalogue::WindowAreaPass(a.db, a.cores.coreView, a.cores.dimensionRange);
  EXPECT_EQ(a.db.core.effectiveArea, 4321);
}

}  // namespace
