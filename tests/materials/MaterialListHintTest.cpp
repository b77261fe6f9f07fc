// The list editor's hint line offers the keys that work: once F3, F4 or F5
// has chosen the list's mode, F3 and F4 buzz, and the hint offers F9 and F5
// instead, even while a refused first addition has left the list empty.
#include "materials/MaterialListEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "db/CodeTables.h"

namespace {

const std::string kChooseHint = "Hints: F3-Create a SELECT list  F4-Create an EXCLUDE list; esc,F10";
const std::string kListHint = "Hints: F9-reset  F5-Add material to list; esc,F10";

// Runs the editor over the built-in vendors with `keys`, from an empty list.
struct HintRun {
  testsupport::AppHarness h;
  explicit HintRun(const std::vector<std::string>& keys) {
    db::LoadCodeTables(h.App().db.codes);
    const auto& names = h.App().db.codes.vendorNames;
    const std::vector<std::string> vendors(names.begin(), names.end());
    h.Keys(keys);
    h.Run([&](state::App& app) {
      materials::MaterialListEditor(app, vendors, static_cast<int>(vendors.size()));
    });
  }
  std::string Hint() { return h.Text(24, 1, 80); }
  static std::string Padded(const std::string& hint) { return hint + std::string(80 - hint.size(), ' '); }
};

TEST(MaterialListHint, FollowsTheModeAfterARefusedFirstAddition) {
  const struct {
    std::vector<std::string> keys;
    const char* status;
  } cases[] = {
      {{"F3", "\"x\"", "Enter"}, "Select;"},  // an unknown name: buzz
      {{"F4", "\"x\"", "Enter"}, "Exclude;"},
      {{"F5", "\"x\"", "Enter"}, "Select;"},
      {{"F3", "Enter"}, "Select;"},           // an empty entry
      {{"F4", "Enter"}, "Exclude;"},
  };
  for (const auto& c : cases) {
    HintRun f(c.keys);
    const std::string what = c.keys[0] + " then " + c.keys[1];
    EXPECT_EQ(f.h.App().materials.materialCodeList, "") << what;
    EXPECT_EQ(f.h.Text(22, 20, static_cast<int>(std::string(c.status).size())), c.status) << what;
    EXPECT_EQ(f.Hint(), HintRun::Padded(kListHint)) << what;
  }
}

TEST(MaterialListHint, TheKeysTheHintNoLongerOffersBuzz) {
  // After a refused first addition F3 and F4 are refused, as the hint says.
  HintRun f({"F3", "\"x\"", "Enter", "F3", "F4"});
  EXPECT_EQ(f.h.Buzzes(), 3);  // the unknown name, then F3 and F4
  EXPECT_EQ(f.h.App().materials.materialCodeList, "");
  EXPECT_EQ(f.Hint(), HintRun::Padded(kListHint));
}

TEST(MaterialListHint, OffersTheModesOnAnEmptyListAndAgainAfterF9) {
  HintRun opened({});
  EXPECT_EQ(opened.Hint(), HintRun::Padded(kChooseHint));

  HintRun reset({"F3", "\"x\"", "Enter", "F9"});
  EXPECT_EQ(reset.Hint(), HintRun::Padded(kChooseHint));
  EXPECT_EQ(reset.h.Text(22, 20, 15), "All Materials; ");
}

}  // namespace
