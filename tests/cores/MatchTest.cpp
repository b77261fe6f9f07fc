// Matching a core: the tolerance bands, the eight-letter test and the full
// run over the database.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "catalogue/CorePasses.h"
#include "cores/TagMenus.h"
#include "SearchFixture.h"

namespace {

using corestest::SearchFixture;
using testsupport::CoreBuilder;
using V = std::vector<int>;
using Mm = std::array<float, 8>;

// A reference with only dimension A, and a candidate with only A.
Mm OnlyA(float a) { return {a, 0, 0, 0, 0, 0, 0, 0}; }

TEST(MatchBands, TenPercentOf20MillimetresIs18To22) {
  const catalogue::MatchBands b = catalogue::MakeMatchBands(OnlyA(20), 0.10f);
  EXPECT_FLOAT_EQ(b.lower[0], 18.0f);
  EXPECT_FLOAT_EQ(b.upper[0], 22.0f);
  EXPECT_EQ(b.lower[4], 0.0f);  // no reference dimension: the band 0 to 0
  EXPECT_EQ(b.upper[4], 0.0f);
}

TEST(MatchTest, ACandidateAgreesWithinTheBandBoundsIncluded) {
  const struct {
    float tolerance;
    float candidate;
    bool passes;
  } cases[] = {
      {0.10f, 18.0f, true},  {0.10f, 22.0f, true},   {0.10f, 20.0f, true},
      {0.10f, 17.99f, false}, {0.10f, 22.01f, false},
      {5 / 100.0f, 19.0f, true}, {5 / 100.0f, 21.0f, true},
      {5 / 100.0f, 18.95f, false}, {5 / 100.0f, 21.05f, false},
      // A candidate without the dimension agrees whatever the reference has.
      {0.10f, 0.0f, true},   {0.10f, 0.00009f, true}, {0.10f, 0.0001f, false},
  };
  for (const auto& c : cases) {
    const catalogue::MatchBands b = catalogue::MakeMatchBands(OnlyA(20), c.tolerance);
    EXPECT_EQ(catalogue::MatchTest(b, OnlyA(c.candidate)), c.passes)
        << c.candidate << " at " << c.tolerance;
  }
}

TEST(MatchTest, AReferenceWithoutALetterAcceptsOnlyCandidatesWithoutIt) {
  const Mm reference = {20, 10, 5, 15, 0, 4, 0, 0};  // no E
  const catalogue::MatchBands b = catalogue::MakeMatchBands(reference, 0.10f);
  Mm candidate = reference;
  EXPECT_TRUE(catalogue::MatchTest(b, candidate));
  candidate[4] = 3.0f;
  EXPECT_FALSE(catalogue::MatchTest(b, candidate));
  candidate[4] = 0.00005f;
  EXPECT_TRUE(catalogue::MatchTest(b, candidate));
}

TEST(MatchTest, EveryLetterMustAgree) {
  const Mm reference = {20, 10, 5, 15, 3, 4, 6, 8};
  const catalogue::MatchBands b = catalogue::MakeMatchBands(reference, 0.10f);
  EXPECT_TRUE(catalogue::MatchTest(b, reference));
  for (size_t letter = 0; letter < 8; ++letter) {
    Mm candidate = reference;
    candidate[letter] *= 1.2f;
    EXPECT_FALSE(catalogue::MatchTest(b, candidate)) << "letter " << letter;
  }
}

// ---- the full run ------------------------------------------------------------------

// Core 1 is the reference: vendor 11, type 0, form 6, A 20 mm, B 10 mm,
// C 5 mm, no E. Core 8 is tagged and matches nothing.
struct MatchRun : SearchFixture {
  MatchRun() {
    auto core = [](int type, int form, int a, int b, int c, int e = 0) {
      return CoreBuilder().Material(11, type, 0).Form(form).Dim('A', a).Dim('B', b).Dim('C', c).Dim('E', e);
    };
    Add(core(0, 6, 20000, 10000, 5000));         // 1 the reference
    Add(core(0, 6, 21500, 9500, 5200));          // 2 an alternate
    Add(core(0, 6, 23000, 10000, 5000));         // 3 A too large
    Add(core(0, 20, 20000, 10000, 5000));        // 4 another form
    Add(core(1, 6, 20000, 10000, 5000));         // 5 another material type
    Add(core(0, 6, 20000, 10000, 5000, 5000));   // 6 has an E the reference lacks
    Add(core(0, 6, 20000, 0, -500));             // 7 no B; C 5 mm in 0.01 mm steps
    Add(core(2, 20, 40000, 1000, 1000));         // 8 tagged
    Open();
    Tag(8);
    // An earlier narrowing: the run must start from the whole database.
    Sel().coreView.Drop(2);
    Sel().coreView.Drop(5);
  }
  void Run(bool matchType, float tolerance = 0.10f) {
    const Mm reference = {20, 10, 5, 0, 0, 0, 0, 0};
    catalogue::RunMatch(App().db, App().cores, App().materials, catalogue::MakeMatchBands(reference, tolerance), matchType, 6, 0);
  }
};

TEST(RunMatch, KeepsTheAlternatesOfTheFormAndTheTaggedCores) {
  MatchRun f;
  f.Run(false);
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0, 5, 0, 7, -8}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 5);
  EXPECT_EQ(f.Sel().coreView.Tagged(), 1);
  EXPECT_EQ(f.Sel().formCodeSet, std::string(1, '\x06'));
  EXPECT_EQ(f.App().materials.typeCodeSet, std::string("\x00\x01\x02\x03\x04\x05\x06", 7));
  for (int form = 0; form < 25; ++form) EXPECT_TRUE(f.Sel().formChosen[form]) << form;
  // The catalogue's run draws nothing; the screen shows the search.
  EXPECT_EQ(f.h.Text(13, 39, 12), std::string(12, ' '));
}

// The screen's run of the same: the "Searching..." box, and the browse back
// at its start in page mode, since the whole selection starts again.
TEST(RunMatch, FromTheScreenShowsTheSearchAndStartsTheBrowseAgain) {
  MatchRun f;
  f.App().coreList.scanPosition = 3;
  f.App().coreList.coreBrowseLayout = 2;
  f.App().coreList.coreCursorMode = true;
  cores::MatchAgainst(f.App(), 1, 0.10f, false);
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0, 5, 0, 7, -8}));
  EXPECT_EQ(f.h.Text(13, 39, 12), "Searching...");
  EXPECT_EQ(f.App().coreList.scanPosition, 0);
  EXPECT_EQ(f.App().coreList.coreBrowseLayout, 0);
  EXPECT_FALSE(f.App().coreList.coreCursorMode);
}

TEST(RunMatch, WithTheTypeAskedForOnlyTheReferenceTypeIsExamined) {
  MatchRun f;
  f.Run(true);
  EXPECT_EQ(f.View(), (V{1, 2, 0, 0, 0, 0, 7, -8}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 4);
  EXPECT_EQ(f.App().materials.typeCodeSet, std::string(1, '\0'));
  for (int type = 0; type < 7; ++type) EXPECT_TRUE(f.App().materials.typeChosen[type]) << type;
}

TEST(RunMatch, ANarrowerToleranceDropsTheFartherAlternate) {
  MatchRun f;
  f.Run(false, 5 / 100.0f);  // core 2 is 7.5 % off in A
  EXPECT_EQ(f.View(), (V{1, 0, 0, 0, 5, 0, 7, -8}));
}

TEST(RunMatch, ATaggedReferenceIsKeptTagged) {
  MatchRun f;
  f.Tag(1);
  f.Run(false);
  EXPECT_EQ(f.View(), (V{-1, 2, 0, 0, 5, 0, 7, -8}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 5);
  EXPECT_EQ(f.Sel().coreView.Tagged(), 2);
}

// ---- Escape in the dialogue ---------------------------------------------------------

// A selection that a match run would change: core 1 tagged (the reference),
// core 2 an alternate dropped by an earlier pass, core 3 of another form
// still selected, and code sets of two codes each.
struct MatchDialogue : SearchFixture {
  MatchDialogue() {
    auto core = [](int form, int a) { return CoreBuilder().Material(11, 0, 0).Form(form).Dim('A', a); };
    Add(core(6, 20000));  // 1 the reference
    Add(core(6, 20500));  // 2 an alternate
    Add(core(20, 5000));  // 3 another form
    Open();
    Tag(1);
    Sel().coreView.Drop(2);
    App().materials.typeCodeSet = std::string("\x00\x01", 2);
    Sel().formCodeSet = std::string("\x06\x14", 2);
  }
  // Runs "M- Match a Core" with `keys`; true when it returned.
  bool Run(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { cores::MatchACore(app); });
  }
};

// Escape at either question ends the dialogue: no reset, no passes, the
// code sets as they were.
TEST(MatchACoreEscape, EscapeAtEitherQuestionLeavesTheSelectionAlone) {
  const std::vector<std::string> cases[] = {
      {"Esc"},                     // at "Default tolerance 10% - OKAY? (Y/N):"
      {"Y", "Esc"},                // at "Must all cores match Material Type? (Y/N):"
      {"N", "5", "Enter", "Esc"},  // the same, after a tolerance of its own
  };
  for (const auto& keys : cases) {
    MatchDialogue f;
    const std::string what = keys.size() == 1 ? "tolerance question" : "material type question after " + keys[0];
    EXPECT_TRUE(f.Run(keys)) << what;
    EXPECT_EQ(f.View(), (V{-1, 0, 3})) << what;
    EXPECT_EQ(f.Sel().coreView.Selected(), 2) << what;
    EXPECT_EQ(f.Sel().coreView.Tagged(), 1) << what;
    EXPECT_EQ(f.App().materials.typeCodeSet, std::string("\x00\x01", 2)) << what;
    EXPECT_EQ(f.Sel().formCodeSet, std::string("\x06\x14", 2)) << what;
    EXPECT_EQ(f.h.Buzzes(), 0) << what;
    EXPECT_NE(f.h.Text(13, 39, 12), "Searching...") << what;
  }
}

// Answered to the end, the same dialogue runs the match from that selection.
TEST(MatchACoreEscape, AnsweringBothQuestionsRunsTheMatch) {
  MatchDialogue f;
  EXPECT_TRUE(f.Run({"Y", "N"}));
  EXPECT_EQ(f.View(), (V{-1, 2, 0}));
  EXPECT_EQ(f.Sel().coreView.Selected(), 2);
  EXPECT_EQ(f.Sel().formCodeSet, std::string(1, '\x06'));
}

}  // namespace
