// F7 and "P" on the core screens open the output menu with the scope each
// screen gives it, and the screen is whole again afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corelist/CoreCompare.h"
#include "corelist/CoreListFixture.h"
#include "cores/CoreSelectionMenu.h"
#include "OutputTestSupport.h"

namespace {

using corelist_test::CoreListFixture;

struct Wired : CoreListFixture {
  testsupport::FixtureDb scratch;
  explicit Wired(int count) : CoreListFixture(count) {
    Open();
    App().output.fileBase = scratch.Dir();
  }
  std::string Written() { return output_test::ReadFile(scratch.Dir() / "N"); }
};

// "6", a file named N, then Enter: one comma-delimited line per core.
const std::vector<std::string> kCsvToN{"6", "n", "Enter"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(OutputWiring, TheSelectionScreenPrintsTheSelection) {
  Wired f(3);
  f.h.Keys(Then(Then({"F7"}, kCsvToN), {"1", "F10"}));
  EXPECT_TRUE(f.h.Run([](state::App& app) { cores::CoreSelectionMenu(app); }));
  EXPECT_EQ(output_test::Lines(f.Written()).size(), 4u);  // three cores and the final line end
}

TEST(OutputWiring, TheBrowsePrintsTheSelectionOrInCursorModeTheCoreUnderTheBar) {
  Wired page(3);
  EXPECT_FALSE(page.Browse(Then(Then({"F7"}, kCsvToN), {"1"})));  // still in the browse
  EXPECT_EQ(output_test::Lines(page.Written()).size(), 4u);
  EXPECT_EQ(page.RecordOn(4), "   1");  // the page is drawn again

  Wired cursor(3);
  EXPECT_TRUE(cursor.Browse(Then(Then({"F3", "Down", "P"}, kCsvToN), {"Esc"})));
  EXPECT_EQ(cursor.Written().rfind("\"P2\",", 0), 0u);
  EXPECT_EQ(output_test::Lines(cursor.Written()).size(), 2u);
}

TEST(OutputWiring, TheDetailScreenPrintsItsCore) {
  Wired f(3);
  EXPECT_TRUE(f.Detail(3, Then(Then({"F7"}, kCsvToN), {"Esc"})));
  EXPECT_EQ(f.Written().rfind("\"P3\",", 0), 0u);
  EXPECT_EQ(f.App().output.outputScope, state::OutputScope::kOneCore);
}

TEST(OutputWiring, TheCompareViewPrintsTheSelection) {
  Wired f(3);
  EXPECT_TRUE(f.Compare(Then(Then({"P"}, kCsvToN), {"1", "Esc"})));
  EXPECT_EQ(output_test::Lines(f.Written()).size(), 4u);
}

// F7 and "P" alike on the detail screen and the compare view: "1" prints
// the browse format on LPT1, here a file printer. The detail screen prints
// its own core at once, the compare view asks for the records and prints
// every selected core; each screen is drawn again afterwards.
TEST(OutputWiring, F7AndPOnTheDetailAndCompareScreensPrintAJob) {
  const struct {
    const char* screen;
    bool compare;
    std::vector<std::string> printed;  // the part-number lines of the job
  } cases[] = {{"detail", false, {"P3"}}, {"compare", true, {"P1", "P2", "P3"}}};
  for (const auto& c : cases) {
    for (const char* key : {"F7", "P"}) {
      Wired f(3);
      const std::filesystem::path printer = f.scratch.Dir() / "lpt1.prn";
      f.App().output.printers.dest[0] = printer.string();
      if (c.compare) EXPECT_FALSE(f.Compare({key, "1", "1"})) << c.screen << ", " << key;
      else EXPECT_FALSE(f.Detail(3, {key, "1"})) << c.screen << ", " << key;
      std::vector<std::string> printed;
      for (const std::string& line : output_test::Lines(output_test::ReadFile(printer)))
        if (line.size() == 2 && line[0] == 'P') printed.push_back(line);
      EXPECT_EQ(printed, c.printed) << c.screen << ", " << key;
      EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.screen << ", " << key;
      if (c.compare) EXPECT_EQ(f.RecordOn(corelist::CompareRow(1, 1)), "   1") << key;
      else EXPECT_EQ(f.h.Text(1, 1, 6), "RECORD") << key;
    }
  }
}

}  // namespace
