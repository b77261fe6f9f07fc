// Seeded random keys (and, in one test, mouse clicks among them) through
// every screen the main menu reaches, on the
// bundled sample and on a small fixture database; a run that starts on the
// graph chooser keeps to the graph keys on both graphics displays. After every key the view
// lists must still be sound, the material list positions (currentMaterial,
// and on the browse its page start and bar) within their rules and the
// database untouched; a failure prints the
// seed and the keys that lead to it, in the scripted mode's syntax, so the
// run can be replayed with `corvane --data DIR --script -`.
//
// CORVANE_RANDOM_SEEDS (how many seeds) and CORVANE_RANDOM_KEYS (keys per
// seed) make a longer run than the one CI does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/MaterialSelection.h"
#include "FixtureDb.h"
#include "RandomKeyChecks.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "materials/MaterialBrowse.h"
#include "shell/MainMenu.h"
#include "shell/StartUp.h"
#include "state/App.h"
#include "tools/DatabaseBuild.h"

namespace {

namespace fs = std::filesystem;
using frontends::headless::HeadlessFrontend;
using frontends::headless::ParseScript;
using frontends::headless::ScriptEnded;
using testsupport::CoreBuilder;
using testsupport::FixtureDb;
using testsupport::MaterialBuilder;
using namespace randomkeys;

int EnvOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  const int n = std::atoi(v);
  return n > 0 ? n : fallback;
}

// The keys a user presses, by script name, with how often each comes up. The
// leaving keys are rarer than the others, so runs go deep into the screens
// instead of quitting at once.
struct WeightedKey {
  const char* name;
  int weight;
};
constexpr WeightedKey kKeys[] = {
    {"F1", 3},   {"F2", 4},      {"F3", 6},         {"F4", 6},     {"Shift-F4", 3}, {"F5", 4},
    {"F6", 4},   {"F7", 4},      {"F8", 2},         {"F9", 3},     {"Shift-F9", 2}, {"F10", 2},
    {"Esc", 3},  {"Enter", 10},  {"Tab", 3},        {"Shift-Tab", 2}, {"Up", 6},    {"Down", 8},
    {"Left", 2}, {"Right", 2},   {"PgUp", 4},       {"PgDn", 5},   {"Home", 3},     {"End", 3},
    {"Space", 2}, {"Backspace", 2}, {"Y", 2},       {"N", 2},      {"D", 3},        {"J", 2},
    {"R", 2},    {"S", 2},       {"X", 2},          {"M", 2},      {"C", 2},        {"F", 2},
    {"a", 1},    {"e", 1},       {"3", 2},          {"1", 3},      {"2", 3},        {"4", 2},
    {"5", 2},    {"6", 2},       {"7", 1},          {"8", 1},      {"9", 1},        {"0", 2},
    {"B", 1},    {"\".\"", 1},   {"\"-\"", 1},
    // The output menu's answers, and a key typed while a print job polls the
    // keyboard (it brings up the stop question).
    {"O", 1},    {"P", 2},       {"Poll Space", 1},
};

// Mouse clicks where the menus, checklists and browse rows stand, and off
// them, for runs that mix them with the keys (kept out of kKeys, so that the
// seeds above keep their runs).
constexpr WeightedKey kClicks[] = {
    {"Click 10 40", 2}, {"Click 6 30", 2}, {"Click 8 45", 1}, {"Click 12 20", 2},
    {"Click 4 10", 2},  {"Click 23 60", 1}, {"Click 17 30", 1}, {"Click 1 1", 1},
    {"Click 9 30", 1},  {"Click 14 40", 1},
};

// The keys of the graph screens and the ways back to them, for runs that
// start on the graph chooser and stay around it: the hot keys of the ten
// curves, the chooser's and the graph screen's keys, and F2 to come back
// after one of the keys that leave.
constexpr WeightedKey kGraphKeys[] = {
    {"1", 3},     {"2", 1},    {"3", 3},      {"4", 2},   {"5", 2},     {"6", 3},    {"7", 2},
    {"8", 3},     {"9", 1},    {"a", 2},      {"Enter", 4}, {"Tab", 5},  {"Shift-Tab", 4}, {"Left", 3},
    {"Right", 3}, {"Up", 4},   {"Down", 4},   {"PgUp", 4}, {"PgDn", 4},  {"Home", 1},  {"End", 1},
    {"F1", 1},    {"Space", 1}, {"P", 1},     {"X", 1},    {"Esc", 1},   {"F10", 1},   {"F2", 6},
    {"F3", 1},    {"F4", 1},
};

// `count` keys drawn from `table` after `prefix`.
std::vector<std::string> RandomKeys(unsigned seed, int count, std::span<const WeightedKey> table = kKeys,
                                    const std::vector<std::string>& prefix = {"Space"}) {
  std::vector<int> weights;
  for (const WeightedKey& k : table) weights.push_back(k.weight);
  std::mt19937 rng(seed);
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  std::vector<std::string> keys = prefix;  // the first is the disclaimer's
  for (int i = 0; i < count; ++i) keys.push_back(table[static_cast<size_t>(pick(rng))].name);
  return keys;
}

// Seeds whose keys reached a print or file job (their scratch folder got a
// file): the output screens are part of what the random keys go through.
int seedsWithOutput = 0;

// The displays the seeds run on: the headless adapter's capabilities and
// the displayMode start-up makes of them (with the figure file present).
struct Display {
  frontends::Capabilities caps;
  const char* name;
};
constexpr Display kDisplays[] = {
    {{frontends::Adapter::kCga}, "colour"}, {{frontends::Adapter::kEga}, "ega"}, {{frontends::Adapter::kMono}, "mono"}};
const Display& DisplayOf(int s) { return kDisplays[static_cast<size_t>(s) % 3]; }

// Runs the program from start-up on `dir` with `keys`; when it quits before
// the keys run out, it starts again (as a user would) with the rest.
// Returns "" or the first fault, with the keys of that run that led to it.
std::string RunSeed(const fs::path& dir, unsigned seed, const std::vector<std::string>& keys,
                    MaterialScreensSeen* seen = nullptr, const Display& display = kDisplays[0]) {
  const auto before = Snapshot(dir, true);
  HeadlessFrontend fe(display.caps);
  std::string script;
  for (const std::string& k : keys) script += k + "\n";
  std::string error;
  fe.Queue(ParseScript(script, &error));
  if (!error.empty()) return "bad key script: " + error;

  // Printed and filed output lands in a scratch folder of this seed, never
  // in the data folder or the current directory.
  const fs::path scratch = fs::temp_directory_path() / ("corvane-random-output-" + std::to_string(::getpid()) +
                                                        "-" + std::to_string(seed));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  struct RemoveScratch {
    fs::path dir;
    ~RemoveScratch() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } removeScratch{scratch};

  std::unique_ptr<state::App> app;
  size_t waits = 0;       // keys asked for so far, over all runs
  size_t runStart = 0;    // the first key of the current run
  std::string fault;
  fe.OnWait([&](const pc::TextScreen& shown) {
    if (!fault.empty()) return;
    if (seen != nullptr) {
      seen->Look(shown, app->machine);
      seen->browseBar |= MaterialBrowseShown(shown) && app->materialList.browseCursorMode;
    }
    std::string why = ScreenFault(shown);
    if (why.empty()) why = ModeFault(shown, app->machine);
    // The graphics screens are the outline and graph screens' own: every
    // screen that calls them gets the text screen back.
    if (why.empty() && app->machine.InGraphics() && app->config.displayMode == 0)
      why = "a graphics screen on a text-only display";
    if (why.empty() && app->machine.InGraphics() && shown.TextAt(2, 68, 9) == "Main Menu")
      why = "the main menu on a graphics screen";
    if (why.empty() && app->db.coreCount > 0)
      why = ViewListFault(app->cores.coreView, app->db.coreCount, "coreView");
    if (why.empty() && app->db.materialCount > 0)
      why = ViewListFault(app->materials.materialView, app->db.materialCount, "materialView");
    if (why.empty() && app->materials.materialView.Tagged() != 0) why = "materialView holds a tagged entry";
    if (why.empty())
      why = MaterialListFault(app->materials.materialView, app->materials.currentMaterial, app->materialList,
                              MaterialBrowseShown(shown));
    if (why.empty() && Snapshot(dir, false) != [&] {
          auto s = before;
          for (auto& [name, st] : s) st.bytes.clear();
          return s;
        }())
      why = "a file in the data folder changed";
    if (!why.empty()) {
      std::ostringstream out;
      // The replay as the run had it: output files in an empty folder, the
      // printers files there.
      out << "seed " << seed << " (--adapter=" << display.name << "), after key " << waits << ": " << why
          << "\nreplay in an empty folder: corvane --data " << dir.string() << " --adapter=" << display.name
          << " --lpt1=LPT1 --lpt2=LPT2 --lpt3=LPT3 --script - with"
          << "\nkeys of this run:";
      for (size_t i = runStart; i < waits && i < keys.size(); ++i) out << ' ' << keys[i];
      fault = out.str();
      throw ScriptEnded();  // stop here: the rest would only hide the cause
    }
    ++waits;
  });

  while (fault.empty() && fe.KeysLeft() > 0) {
    runStart = waits;
    app = std::make_unique<state::App>(fe);
    app->db.dir = dir;
    app->output.fileBase = scratch;
    for (int port = 0; port < 3; ++port)
      app->output.printers.dest[static_cast<size_t>(port)] = (scratch / ("LPT" + std::to_string(port + 1))).string();
    try {
      if (shell::StartUp(*app, "")) shell::MainMenu(*app);
      else return "seed " + std::to_string(seed) + ": start-up failed";
    } catch (const ScriptEnded&) {
      break;
    }
    // Quit: the next run needs a key for its disclaimer, which the
    // random keys supply.
  }
  if (!fault.empty()) return fault;
  std::error_code ec;
  if (!fs::is_empty(scratch, ec)) ++seedsWithOutput;
  if (Snapshot(dir, true) != before) return "seed " + std::to_string(seed) + ": the database changed";
  return "";
}

// The sample built into a folder of the build tree named `name`. Each test
// has its own folder: ctest runs the tests side by side in processes of
// their own, and a rebuild under a running test would change its files.
fs::path SampleDatabase(const std::string& name) {
  static std::map<std::string, fs::path> built;
  if (auto it = built.find(name); it != built.end()) return it->second;
  const fs::path d = fs::path(CORVANE_BINARY_DIR) / name;
  fs::remove_all(d);
  std::vector<std::string> errors;
  if (!tools::BuildDatabase(fs::path(CORVANE_SOURCE_DIR) / "data", d, errors)) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    ADD_FAILURE() << "the sample did not build:\n" << all;
  }
  return built[name] = d;
}

// A small database with several vendors, forms, materials and sizes, gapped
// and ungapped, so that narrowing, matching and paging all have work to do.
void WriteMixedDatabase(FixtureDb& fx) {
  fx.AddMaterial(MaterialBuilder(11, 0, 3).Mu(2300, 10000).Bsat(4700).Curie(200).Frequency(1e3, 2e5));
  fx.AddMaterial(MaterialBuilder(14, 0, 1).Mu(2000).Bsat(4900).Curie(215).Notes("power ferrite"));
  fx.AddMaterial(MaterialBuilder(3, 1, 0).Mu(60).Bsat(7000).Frequency(1e2, 1e6));
  // Enough further materials for the material browse to page, with values,
  // notes and curves present in some and absent in others.
  db::CurveRecord curve;
  curve.frameKind = 6;
  curve.verticalMin = 10;
  curve.verticalMax = 1000;
  curve.horizontalMin = 1e4f;
  curve.horizontalMax = 1e8f;
  curve.entryCount = 2;
  curve.body = {1e5f, 500, 1e6f, 300};
  for (int k = 0; k < 24; ++k) {
    MaterialBuilder m = MaterialBuilder(15, 0, k).Mu(500.0f + 250.0f * static_cast<float>(k)).Bsat(3800 + 20 * k).Curie(120 + 5 * k);
    if (k % 2 == 0) m.Frequency(1e3f * static_cast<float>(k + 1), 1e5f * static_cast<float>(k + 1));
    if (k % 3 == 0) m.Notes("ferrite note " + std::to_string(k));
    if (k % 4 == 1) m.Curve(1 + k % 10, curve);
    if (k % 5 == 2) {
      m.entry.record.relativeLossFactor = 1500;
      m.entry.record.coerciveForce = 0.15f;
      m.entry.record.residualFluxDensity = 1100;
    }
    fx.AddMaterial(m);
  }
  const int forms[] = {6, 6, 20, 3, 11};
  const int vendors[][3] = {{11, 0, 3}, {14, 0, 1}, {3, 1, 0}};
  for (int r = 1; r <= 47; ++r) {
    const auto& m = vendors[r % 3];
    fx.AddCore(CoreBuilder("K" + std::to_string(r) + (r % 4 == 0 ? "-G" : ""))
                   .Material(m[0], m[1], m[2])
                   .Form(forms[r % 5])
                   .Figure(1 + r % 2)
                   .Lm(500 + 37 * r)
                   .Ae(300 + 91 * (r % 9))
                   .Ve(900 + 53 * r)
                   .Weight(r % 6 == 0 ? -(40 + r) : 100 * r)
                   .Al(1e-7f * static_cast<float>(1 + r % 7))
                   .Dim('A', 10000 + 500 * (r % 6))
                   .Dim('B', 5000 + 250 * (r % 4), 20, 20)
                   .Dim('C', r % 3 == 0 ? -(300 + r) : 4000 + 100 * (r % 5))
                   .Dim('D', 6000 + 100 * (r % 7))
                   .Notes(r % 4 == 0 ? "gapped *G" : "ungapped"));
  }
  fx.AddFigure("", "");
  fx.AddFigure("", "");
  fx.contents.dbDateText = "Random DB";
  fx.contents.dbRevisionText = "Rev R";
  fx.Write();
  fx.WriteMinimalHelp();
}

TEST(RandomKeys, TheSampleKeepsItsViewListsSoundAndItsFilesUnchanged) {
  const int seeds = EnvOr("CORVANE_RANDOM_SEEDS", 6);
  const int count = EnvOr("CORVANE_RANDOM_KEYS", 600);
  const fs::path dir = SampleDatabase("random-keys-sample");
  MaterialScreensSeen seen;
  const int outputBefore = seedsWithOutput;
  for (int s = 1; s <= seeds; ++s) {
    const unsigned seed = 1000u + static_cast<unsigned>(s);
    const std::string fault = RunSeed(dir, seed, RandomKeys(seed, count), &seen, DisplayOf(s));
    EXPECT_EQ(fault, "") << "replay on the sample: " << dir;
  }
  // A run as long as the default one (or longer) gets to each of them.
  if (seeds * count >= 6 * 600) {
    EXPECT_TRUE(seen.menu && seen.browse && seen.detail && seen.chooser)
        << "the keys never reached every material screen";
    EXPECT_TRUE(seen.browseBar) << "the keys never reached the material browse in cursor mode";
    EXPECT_TRUE(seen.outlineViewer && seen.coreOutline) << "the keys never reached the outline screens";
    EXPECT_EQ(seen.CoreScreensMissed(false), "") << "the keys never reached these core screens";
    EXPECT_EQ(seen.DialoguesMissed(), "") << "the keys never reached these dialogues";
  }
  EXPECT_GT(seedsWithOutput, outputBefore) << "no seed reached a print or file job";
}

TEST(RandomKeys, AFixtureDatabaseKeepsItsViewListsSoundAndItsFilesUnchanged) {
  const int seeds = EnvOr("CORVANE_RANDOM_SEEDS", 6);
  const int count = EnvOr("CORVANE_RANDOM_KEYS", 600);
  FixtureDb fx;
  WriteMixedDatabase(fx);
  MaterialScreensSeen seen;
  const int outputBefore = seedsWithOutput;
  for (int s = 1; s <= seeds; ++s) {
    const unsigned seed = 2000u + static_cast<unsigned>(s);
    const std::string fault = RunSeed(fx.Dir(), seed, RandomKeys(seed, count), &seen, DisplayOf(s));
    EXPECT_EQ(fault, "");
  }
  // A run as long as the default one (or longer) gets to each of them.
  if (seeds * count >= 6 * 600) {
    EXPECT_TRUE(seen.menu && seen.browse && seen.detail && seen.chooser)
        << "the keys never reached every material screen";
    EXPECT_TRUE(seen.browseBar) << "the keys never reached the material browse in cursor mode";
    EXPECT_TRUE(seen.outlineViewer && seen.coreOutline) << "the keys never reached the outline screens";
    EXPECT_EQ(seen.CoreScreensMissed(true), "") << "the keys never reached these core screens";
    EXPECT_EQ(seen.DialoguesMissed(), "") << "the keys never reached these dialogues";
  }
  EXPECT_GT(seedsWithOutput, outputBefore) << "no seed reached a print or file job";
}

// The keys with mouse clicks among them, on the sample and on the fixture
// database: a click moves bars, takes menu entries and checklist lines and
// opens browse rows, and the lists and positions stay sound after each.
TEST(RandomKeys, ClicksAmongTheKeysKeepTheViewListsSound) {
  const int seeds = EnvOr("CORVANE_RANDOM_SEEDS", 6);
  const int count = EnvOr("CORVANE_RANDOM_KEYS", 600);
  FixtureDb fx;
  WriteMixedDatabase(fx);
  std::vector<WeightedKey> table(std::begin(kKeys), std::end(kKeys));
  table.insert(table.end(), std::begin(kClicks), std::end(kClicks));
  MaterialScreensSeen seen;
  for (int s = 1; s <= seeds; ++s) {
    const bool sample = s % 2 == 0;
    const unsigned seed = 7000u + static_cast<unsigned>(s);
    const fs::path dir = sample ? SampleDatabase("random-keys-clicks") : fx.Dir();
    const std::string fault = RunSeed(dir, seed, RandomKeys(seed, count, table), &seen, DisplayOf(s));
    EXPECT_EQ(fault, "") << (sample ? "on the sample" : "on the fixture");
  }
  if (seeds * count >= 6 * 600) {
    EXPECT_TRUE(seen.browse && seen.detail) << "the clicks never met the material browse";
    EXPECT_TRUE(seen.browseBar) << "the clicks never met the material browse in cursor mode";
    EXPECT_TRUE(seen.coreBrowse && seen.coreDetail) << "the clicks never met the core browse";
    EXPECT_TRUE(seen.checklist) << "the clicks never met a checklist";
  }
}

// Runs that start on the graph chooser (main menu F2, then F2 of the
// materials menu) and keep to the graph keys: the sample and the fixture
// database, each on both graphics displays.
TEST(RandomKeys, TheGraphScreensKeepTheViewListSoundOnBothDisplays) {
  const int seeds = EnvOr("CORVANE_RANDOM_SEEDS", 6);
  const int count = EnvOr("CORVANE_RANDOM_KEYS", 600);
  FixtureDb fx;
  WriteMixedDatabase(fx);
  const std::vector<std::string> toTheChooser = {"Space", "F2", "F2"};
  MaterialScreensSeen seen;
  for (int s = 1; s <= seeds; ++s) {
    const bool sample = s % 2 == 0;
    const bool cga = (s - 1) % 4 == 0 || (s - 1) % 4 == 3;
    const Display& display = kDisplays[cga ? 0 : 1];  // colour or ega
    const unsigned seed = 3000u + 3u * static_cast<unsigned>(s) + (cga ? 1u : 2u);
    const fs::path dir = sample ? SampleDatabase("random-keys-graphs") : fx.Dir();
    const std::string fault =
        RunSeed(dir, seed, RandomKeys(seed, count / 2, kGraphKeys, toTheChooser), &seen, display);
    EXPECT_EQ(fault, "") << (sample ? "on the sample" : "on the fixture");
  }
  if (seeds * count >= 6 * 600) {
    EXPECT_TRUE(seen.chooser) << "the keys never reached the graph chooser";
    EXPECT_TRUE(seen.graphCga) << "the keys never reached the graph screen on the 640 x 200 display";
    EXPECT_TRUE(seen.graphEga) << "the keys never reached the graph screen on the 640 x 350 display";
  }
}

// The invariant checks themselves: an unsound list is reported, so a silent
// pass above means something.
TEST(RandomKeys, TheChecksNameAnUnsoundList) {
  EXPECT_EQ(ViewListFault(catalogue::ViewList::FromEntries({1, -2, 0}), 3, "v"), "");
  EXPECT_NE(ViewListFault(catalogue::ViewList::FromEntries({1, -1, 0}), 3, "v"), "");  // twice
  EXPECT_NE(ViewListFault(catalogue::ViewList::FromEntries({1, 9, 0}), 3, "v"), "");   // beyond
  EXPECT_NE(ViewListFault(catalogue::ViewList::FromEntries({1, 2}), 3, "v"), "");      // too short

  // Counts that disagree with the entries.
  struct Miscounted {
    std::vector<int16_t> entries;
    int selected = 0;
    int tagged = 0;
    int Size() const { return static_cast<int>(entries.size()); }
    const std::vector<int16_t>& Entries() const { return entries; }
    int Selected() const { return selected; }
    int Tagged() const { return tagged; }
  };
  EXPECT_EQ(ViewListFault(Miscounted{{1, -2, 0}, 2, 1}, 3, "v"), "");
  EXPECT_NE(ViewListFault(Miscounted{{1, -2, 0}, 3, 1}, 3, "v"), "");  // selected
  EXPECT_NE(ViewListFault(Miscounted{{1, -2, 0}, 2, 0}, 3, "v"), "");  // tagged
}

TEST(RandomKeys, TheChecksNameMaterialListPositionsOutOfTheirRules) {
  // Positions 1-5, position 2 dropped: the page from 1 shows 1, 3, 4, 5.
  const catalogue::ViewList view = catalogue::ViewList::FromEntries({1, 0, 3, 4, 5});
  auto bar = [](int pageStart, int row, int pos) {
    state::MaterialListState st;
    st.browseCursorMode = true;
    st.browsePageStart = pageStart;
    st.browseCursorRow = row;
    st.browseCursorPos = pos;
    return st;
  };
  state::MaterialListState paged;
  paged.browsePageStart = 3;
  const struct {
    const char* what;
    int currentMaterial;
    state::MaterialListState st;
    bool browseShown;
    bool sound;
  } cases[] = {
      {"detail past the last", 6, paged, true, true},
      {"currentMaterial 0", 0, paged, false, false},
      {"currentMaterial past the rest", 7, paged, false, false},
      {"page start dropped, browse elsewhere", 1, [] { state::MaterialListState s; s.browsePageStart = 2; return s; }(), false, true},
      {"page start dropped", 1, [] { state::MaterialListState s; s.browsePageStart = 2; return s; }(), true, false},
      {"page start 0", 1, state::MaterialListState{}, true, false},
      {"empty page in page mode", 1, [] { state::MaterialListState s; s.browsePageStart = 6; return s; }(), true, true},
      {"bar on the third material", 1, bar(1, 6, 4), true, true},
      {"bar's position not the row's", 1, bar(1, 6, 3), true, false},
      {"bar below the last material", 1, bar(1, 8, 5), true, false},
      {"bar on row 4 of an empty page", 1, bar(6, 4, 5), true, true},
      {"bar lower on an empty page", 1, bar(6, 5, 5), true, false},
      {"bar off the page", 1, bar(1, 24, 5), true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaterialListFault(view, c.currentMaterial, c.st, c.browseShown).empty(), c.sound) << c.what;
}

TEST(RandomKeys, TheChecksNameAScreenInTheWrongMode) {
  pc::Machine m;
  m.text.Locate(2, 63);
  m.text.Print("Materials Menu");
  EXPECT_EQ(ModeFault(m.text, m), "");
  m.SetMode(pc::VideoMode::Graphics640x350);
  m.text.Locate(2, 63);
  m.text.Print("Materials Menu");
  EXPECT_NE(ModeFault(m.text, m), "");
  m.text.Clear();
  m.text.Locate(25, 1);
  m.text.Print("\x1A\x18\x19\x1B  P to Print");
  EXPECT_EQ(ModeFault(m.text, m), "");
  m.SetMode(pc::VideoMode::Text);
  m.text.Locate(25, 1);
  m.text.Print("\x1A\x18\x19\x1B  P to Print");
  EXPECT_NE(ModeFault(m.text, m), "");
}

}  // namespace
