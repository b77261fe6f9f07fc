// The statistics screen: what it counts, where each count stands, its
// colours, and the two pauses.
#include "stats/StatisticsScreen.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "frontends/Frontend.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "pc/Keyboard.h"
#include "shell/StartUp.h"

namespace {

using testsupport::AppHarness;
using testsupport::CoreBuilder;

constexpr int kFg = 2, kBg = 0, kHl = 3;  // the default colours

// Seven cores spread over the tables' edges; 23 figures, so page 2 needs a
// second column. Core 5 has no figure.
struct StatsFixture {
  AppHarness h;
  static constexpr int kFigures = 23;

  StatsFixture(const std::string& commandLine = "") {
    h.fx.AddCore(CoreBuilder("A").Material(11, 0, 3).Form(6).Figure(1));
    h.fx.AddCore(CoreBuilder("B").Material(11, 0, 3).Form(6).Figure(1));
    h.fx.AddCore(CoreBuilder("C").Material(3, 1, 0).Form(20).Figure(22));
    h.fx.AddCore(CoreBuilder("D").Material(18, 6, 0).Form(24).Figure(kFigures));
    h.fx.AddCore(CoreBuilder("E").Material(10, 2, 7).Form(0).Figure(0));
    h.fx.AddCore(CoreBuilder("F").Material(15, 0, 1).Form(19).Figure(21));
    h.fx.AddCore(CoreBuilder("G").Material(0, 4, 0).Form(18).Figure(5));
    for (int k = 0; k < kFigures; ++k) h.fx.AddFigure("", "");
    h.fx.contents.dbDateText = "Stats DB";
    h.fx.Write();
    h.fx.WriteMinimalHelp();
    EXPECT_TRUE(h.StartUp(commandLine));
  }
  state::App& App() { return h.App(); }
  // Runs the screen; true when it returned by itself.
  bool Run(const std::vector<std::string>& keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { stats::StatisticsScreen(app); });
  }
  int Number(int row, int col, int len) { return std::stoi(h.Text(row, col, len)); }
  // The colour role of a cell: 'n' normal, 'h' highlight, 'i' inverse.
  char Role(int row, int col) {
    const pc::Cell& c = h.Cell(row, col);
    if (c.fg == kFg && c.bg == kBg) return 'n';
    if (c.fg == kHl && c.bg == kBg) return 'h';
    if (c.fg == kBg && c.bg == kFg) return 'i';
    return '?';
  }
  // Selects only the records given (at positions 1.., the rest dropped), as a
  // narrowing or sorting pass would leave coreView.
  void Keep(const std::vector<int16_t>& entries) {
    std::vector<int16_t> all(static_cast<size_t>(App().cores.coreView.Size()), 0);
    std::copy(entries.begin(), entries.end(), all.begin());
    App().cores.coreView = catalogue::ViewList::FromEntries(all);
  }
};

// Where a count stands on page 1.
struct Cell1 {
  int row, col, len;
};
Cell1 VendorCount(int v) { return {2 + v, 20, 4}; }
Cell1 FormCount(int f) { return f <= 18 ? Cell1{2 + f, 38, 4} : Cell1{f - 17, 53, 4}; }
Cell1 TypeCount(int t) { return {2 + t, 74, 5}; }

TEST(StatisticsScreen, Page1HeadingAndNamesStandInTheirColumns) {
  StatsFixture f;
  EXPECT_FALSE(f.Run({}));  // waits at the first pause
  const std::string heading = std::string(4, ' ') + "Vendor" + std::string(7, ' ') + "Cores" +
                              std::string(16, ' ') + "Form Factors" + std::string(13, ' ') +
                              "Materials" + std::string(6, ' ');
  EXPECT_EQ(f.h.Text(1, 1, 78), heading);
  for (int col : {1, 4, 5, 20, 39, 64, 77}) EXPECT_EQ(f.Role(1, col), 'i') << col;
  EXPECT_EQ(f.Role(1, 78), 'n');
  EXPECT_EQ(f.h.Text(2, 1, 16), "Allegheny-Ludnum");
  EXPECT_EQ(f.h.Text(20, 1, 7), "Toshiba");
  EXPECT_EQ(f.h.Text(2, 17, 3), "   ");
  EXPECT_EQ(f.h.Text(2, 28, 6), "Bobbin");
  EXPECT_EQ(f.h.Text(8, 28, 2), "EE");
  EXPECT_EQ(f.h.Text(20, 28, 2), "RM");
  EXPECT_EQ(f.h.Text(2, 43, 2), "RS");
  EXPECT_EQ(f.h.Text(3, 43, 7), "Torroid");
  EXPECT_EQ(f.h.Text(7, 43, 8), "Pot-Half");
  EXPECT_EQ(f.h.Text(8, 43, 8), std::string(8, ' '));
  EXPECT_EQ(f.h.Text(2, 60, 12), "MnZn Ferrite");
  EXPECT_EQ(f.h.Text(8, 60, 10), "Tape-Wound");
  EXPECT_EQ(f.h.Text(9, 60, 10), std::string(10, ' '));
  EXPECT_EQ(f.Role(2, 1), 'n');
  EXPECT_EQ(f.Role(2, 60), 'n');
  EXPECT_EQ(f.h.Text(24, 35, 10), "   7 Cores");
  EXPECT_EQ(f.h.Text(25, 30, 22), "Any Key to Continue...");
  EXPECT_EQ(f.Role(25, 30), 'n');
}

TEST(StatisticsScreen, AfterStartUpEveryTableAddsUpToTheCoreCount) {
  StatsFixture f;
  f.Run({});
  int vendors = 0, forms = 0, types = 0;
  for (int v = 0; v < 19; ++v) vendors += f.Number(VendorCount(v).row, 20, 4);
  for (int x = 0; x < 25; ++x) forms += f.Number(FormCount(x).row, FormCount(x).col, 4);
  for (int t = 0; t < 7; ++t) types += f.Number(TypeCount(t).row, 74, 5);
  EXPECT_EQ(vendors, 7);
  EXPECT_EQ(forms, 7);
  EXPECT_EQ(types, 7);

  f.Run({"Space"});  // page 2: figure 0 is not shown
  int figures = 0;
  for (int k = 0; k < StatsFixture::kFigures; ++k)
    figures += f.Number(2 + k % 21, 12 + 20 * (k / 21), 4);
  EXPECT_EQ(figures, 6);
}

TEST(StatisticsScreen, CountsStandAtTheirCodesAndOnlyNonZeroOnesAreHighlighted) {
  StatsFixture f;
  f.Run({});
  const struct {
    Cell1 at;
    std::string text;
  } cases[] = {
      {VendorCount(11), "   2"}, {VendorCount(3), "   1"},  {VendorCount(18), "   1"},
      {VendorCount(0), "   1"},  {VendorCount(1), "   0"},  {VendorCount(17), "   0"},
      {FormCount(6), "   2"},   {FormCount(0), "   1"},    {FormCount(18), "   1"},
      {FormCount(19), "   1"},  {FormCount(24), "   1"},   {FormCount(20), "   1"},
      {FormCount(1), "   0"},   {FormCount(23), "   0"},   {TypeCount(0), "    3"},
      {TypeCount(6), "    1"},  {TypeCount(4), "    1"},   {TypeCount(5), "    0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.h.Text(c.at.row, c.at.col, c.at.len), c.text) << c.at.row << "," << c.at.col;
    const char role = c.text.back() == '0' ? 'n' : 'h';
    EXPECT_EQ(f.Role(c.at.row, c.at.col + c.at.len - 1), role) << c.at.row << "," << c.at.col;
  }
}

TEST(StatisticsScreen, Page2ListsFiguresInColumnsOf21Rows) {
  StatsFixture f;
  EXPECT_FALSE(f.Run({"Space"}));
  const std::string heading = "Figure Nbr Cores" + std::string(10, ' ') + "Fig Cores" +
                              std::string(12, ' ') + "Fig Cores" + std::string(11, ' ') +
                              "Fig Cores" + " ";
  EXPECT_EQ(f.h.Text(1, 1, 77), heading);
  EXPECT_EQ(f.Role(1, 77), 'n');
  for (int col : {1, 17, 36, 57, 67, 76}) EXPECT_EQ(f.Role(1, col), 'i') << col;
  const struct {
    int row, col;
    const char* text;
    char role;
  } cases[] = {
      {2, 8, " 1     2", 'h'},  {3, 8, " 2     0", 'n'},  {6, 8, " 5     1", 'h'},
      {22, 8, "21     1", 'h'}, {21, 8, "20     0", 'n'}, {2, 28, "22     1", 'h'},
      {3, 28, "23     1", 'h'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.h.Text(c.row, c.col, 8), c.text) << c.row << "," << c.col;
    EXPECT_EQ(f.Role(c.row, c.col + 7), c.role) << c.row << "," << c.col;
  }
  EXPECT_EQ(f.h.Text(4, 28, 8), std::string(8, ' '));
  EXPECT_EQ(f.h.Text(2, 48, 8), std::string(8, ' '));
  EXPECT_EQ(f.h.Text(23, 1, 80), std::string(80, ' '));
  EXPECT_EQ(f.h.Text(25, 30, 22), "Any Key to Continue...");

  EXPECT_TRUE(f.Run({"Space", "Space"}));
}

TEST(StatisticsScreen, ASelectionOfThreeCoresCountsThoseThreeOnly) {
  StatsFixture f;
  // Sorted and narrowed: records 4, 3 (tagged) and 1 remain, not at their own
  // positions.
  f.Keep({4, -3, 1});
  f.Run({});
  EXPECT_EQ(f.h.Text(24, 35, 10), "   3 Cores");
  EXPECT_EQ(f.h.Text(VendorCount(11).row, 20, 4), "   1");
  EXPECT_EQ(f.h.Text(VendorCount(3).row, 20, 4), "   1");  // the tagged core
  EXPECT_EQ(f.h.Text(VendorCount(18).row, 20, 4), "   1");
  EXPECT_EQ(f.h.Text(VendorCount(0).row, 20, 4), "   0");
  EXPECT_EQ(f.Role(VendorCount(0).row, 23), 'n');
  EXPECT_EQ(f.h.Text(FormCount(6).row, 38, 4), "   1");
  EXPECT_EQ(f.h.Text(FormCount(20).row, 53, 4), "   1");
  EXPECT_EQ(f.h.Text(FormCount(24).row, 53, 4), "   1");
  EXPECT_EQ(f.h.Text(FormCount(0).row, 38, 4), "   0");
  EXPECT_EQ(f.h.Text(TypeCount(0).row, 74, 5), "    1");
  EXPECT_EQ(f.h.Text(TypeCount(1).row, 74, 5), "    1");
  EXPECT_EQ(f.h.Text(TypeCount(6).row, 74, 5), "    1");
  EXPECT_EQ(f.h.Text(TypeCount(2).row, 74, 5), "    0");

  f.Run({"Space"});
  EXPECT_EQ(f.h.Text(2, 8, 8), " 1     1");
  EXPECT_EQ(f.h.Text(22, 8, 8), "21     0");
  EXPECT_EQ(f.h.Text(2, 28, 8), "22     1");
  EXPECT_EQ(f.h.Text(3, 28, 8), "23     1");
  // Nothing was changed by looking.
  EXPECT_EQ(f.App().cores.coreView.Entry(2), -3);
  EXPECT_EQ(f.App().cores.coreView.Selected(), 3);
  EXPECT_EQ(f.App().cores.coreView.Tagged(), 1);
}

TEST(StatisticsScreen, WithFiguresOffPage2ShowsOnlyItsHeading) {
  StatsFixture f("/NGT");
  ASSERT_EQ(f.App().db.figureCount, 0);
  f.Run({"Space"});
  EXPECT_EQ(f.h.Text(1, 1, 16), "Figure Nbr Cores");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(f.h.Row(row), std::string(80, ' ')) << row;
}

TEST(StatisticsScreen, IndexCodesOutsideTheTablesAreNotCounted) {
  StatsFixture f;
  // Vendor 19, type 7, form 25 and figure 24 belong to no table row.
  std::vector<uint8_t> index = f.h.fx.ReadRaw(db::kIndex);
  index[0] = 19;
  index[7 + 1] = 7;
  index[14 + 2] = 25;
  index[21 + 0] = 24;
  f.h.fx.WriteRaw(db::kIndex, index);
  f.Run({});
  EXPECT_EQ(f.h.Text(VendorCount(11).row, 20, 4), "   1");
  EXPECT_EQ(f.h.Text(TypeCount(0).row, 74, 5), "    2");
  EXPECT_EQ(f.h.Text(FormCount(20).row, 53, 4), "   0");
  f.Run({"Space"});
  EXPECT_EQ(f.h.Text(2, 8, 8), " 1     1");
  EXPECT_EQ(f.h.Text(3, 28, 8), "23     1");
}

// A keyboard on which keys can be typed ahead: `ahead` keys are ready at
// once; a key of `later` is typed only when the program waits, and may bring
// a new burst of typed-ahead keys with it.
class TypeAheadFrontend : public frontends::Frontend {
 public:
  struct Later {
    std::string key;
    std::vector<std::string> thenAhead;
  };
  std::deque<std::string> ahead;
  std::deque<Later> later;
  int waits = 0;  // keys taken while nothing was typed ahead

  void Present(const pc::Machine&) override {}
  std::string NextKey() override {
    if (!ahead.empty()) {
      std::string k = ahead.front();
      ahead.pop_front();
      return k;
    }
    if (later.empty()) throw frontends::headless::ScriptEnded();
    Later l = later.front();
    later.pop_front();
    ++waits;
    ahead.insert(ahead.end(), l.thenAhead.begin(), l.thenAhead.end());
    return l.key;
  }
  bool KeyReady() override { return !ahead.empty(); }
  void Tone(const pc::Tone&) override {}
  frontends::Capabilities Caps() const override { return {}; }
};

TEST(StatisticsScreen, KeysTypedAheadDoNotPassEitherPause) {
  StatsFixture f;  // writes the database
  TypeAheadFrontend fe;
  state::App app(fe);
  app.db.dir = f.h.fx.Dir();
  fe.later.push_back({" ", {}});  // the start-up disclaimer
  ASSERT_TRUE(shell::StartUp(app, ""));

  fe.ahead = {"x", "y"};
  fe.later.push_back({" ", {"z", "w"}});  // page 1's pause, then more typed ahead
  fe.later.push_back({" ", {}});          // page 2's pause
  const int before = fe.waits;
  stats::StatisticsScreen(app);
  EXPECT_EQ(fe.waits - before, 2);
  EXPECT_TRUE(fe.later.empty());
  EXPECT_TRUE(fe.ahead.empty());
}

}  // namespace
