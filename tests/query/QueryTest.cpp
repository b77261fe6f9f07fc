// corvane query against the screens: each query of the table is run through
// the query command and through the same criteria typed on the selection
// screens, and both must give the same records in the same order. Then the
// outputs read back (JSON Lines by nlohmann-json, the comma-delimited lines
// field by field), the exit statuses and the usage errors.
#include "query/Query.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "cores/CoreSelectionMenu.h"
#include "materials/MaterialsMenu.h"
#include "output/Formats.h"
#include "output/Sink.h"
#include "state/App.h"

namespace {

using testsupport::AppHarness;
using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;
using V = std::vector<int>;

// Vendors: 8 Magnetics, 10 MicroMetals, 11 Phillips, 14 Siemens, 15 TDK.
// Types: 0 MnZn Ferrite, 2 Powdered-Iron, 3 Moly-Permalloy. Forms: 6 EE,
// 11 ETD, 20 Torroid. Materials: Phillips 3C8 (11,0,3) and 3F3 (11,0,8), TDK
// H5A (15,0,0), Siemens N27 (14,0,8), Magnetics F (8,0,4) and 26 (8,3,1),
// MicroMetals 26 (10,2,2).
//
// Every value a criterion or a sort key reads is set, and each puts the
// cores (the materials) in an order of its own, so that an option or a key
// that read another field would give another answer. The dimensions are
// stored as on disk (0.001 mm, or negative 0.01 mm: every dimension above
// 32.767 mm and all of T20's). B to H stay within 2 % of fixed fractions of A
// (B/2, C/4, D/3, E 0.7, F 0.3, G 0.12, H 0.6), so that the cores of one size
// still match one another.
constexpr size_t kCoreCount = 13;
constexpr size_t kMaterialCount = 8;

void WriteFixture(testsupport::FixtureDb& fx) {
  struct C {
    const char* pn;
    int v, t, k, form, figure;
    int lm, ae, ve;  // 0.01 cm, 0.001 cm^2, 0.01 cm^3
    float al;        // H
    int weight;      // 0.01 g, negative 0.1 g
    std::array<int, 8> dims;
    const char* notes;
  };
  const C cores[kCoreCount] = {
      {"E42/21/15-3C8", 11, 0, 3, 6, 2, 970, 1820, 1760, 4.0e-6f, 8800,
       {-4200, 20790, 10342, 14000, 28959, 12789, 5116, 25578}, "gapped *G0.5"},
      {"E42/21/15-N27", 14, 0, 8, 6, 2, 975, 1780, 1735, 4.3e-6f, 8700,
       {-4250, 21462, 10572, 13954, 30196, 12495, 5151, 25755}, ""},
      {"ETD34-3C8", 11, 0, 3, 11, 2, 786, 971, 763, 2.6e-6f, 4000,
       {-3400, 16660, 8628, 11333, 23681, 10047, 4100, 19992}, "bobbin extra"},
      {"ETD34-H5A", 15, 0, 0, 11, 2, 780, 971, 755, 2.9e-6f, 4050,
       {-3420, 16758, 8379, 11628, 23461, 10363, 4083, 20725}, "*g"},
      {"T10-26", 8, 3, 1, 20, 1, 240, 70, 17, 2.0e-8f, 150, {10000, 4900, 2550, 3317, 7105, 3045, 1224, 5970}, ""},
      {"E20-3F3", 11, 0, 8, 6, 2, 428, 320, 137, 1.2e-6f, 1300,
       {20000, 10050, 4975, 6633, 14210, 6000, 2352, 12120}, "unique one"},
      {"E42/21/20-3C8", 11, 0, 3, 6, 2, 965, 2330, 2260, 5.2e-6f, 11000,
       {-4300, 21930, 10589, 14190, 30100, 12706, 5186, 26316}, ""},
      {"ETD39-N27", 14, 0, 8, 11, 2, 922, 1250, 1150, 3.1e-6f, -600,
       {-3900, 19695, 9945, 12935, 27300, 11700, 4750, 23868}, "*G"},
      {"T20-F\x84", 8, 0, 4, 20, 1, 450, 260, 117, 8.0e-7f, 900,  // code page 437 "ä"
       {-2000, -1010, -490, -676, -1393, -606, -242, -1188}, "toroid"},
      {"E42-H5A", 15, 0, 0, 6, 2, 980, 1800, 1770, 3.8e-6f, 8900,
       {-4100, 20602, 10455, 13735, 28269, 12484, 5018, 24231}, ""},
      {"ETD34-N27", 14, 0, 8, 11, 2, 790, 971, 770, 2.5e-6f, 3950,
       {-3410, 16880, 8696, 11480, 23989, 10383, 4010, 20767}, ""},
      {"E20-H5A", 15, 0, 0, 6, 2, 430, 310, 133, 1.1e-6f, 1250,
       {19800, 9702, 4950, 6666, 13721, 5881, 2424, 11821}, ""},
      {"T30-26", 10, 2, 2, 20, 1, 700, 590, 413, 4.5e-8f, 2500,
       {30000, 14700, 7462, 10200, 21420, 8955, 3636, 18360}, ""},
  };
  for (const C& c : cores) {
    CoreBuilder b(c.pn);
    b.Material(c.v, c.t, c.k).Form(c.form).Figure(c.figure).Lm(c.lm).Ae(c.ae).Ve(c.ve).Al(c.al).Weight(c.weight)
        .Notes(c.notes);
    for (int i = 0; i < 8; ++i) b.Dim(static_cast<char>('A' + i), c.dims[static_cast<size_t>(i)]);
    fx.AddCore(b);
  }
  fx.AddMaterial(MaterialBuilder(11, 0, 3).Mu(2700).MuMax(5000).Bsat(4400).Br(1300).Hc(0.2f).LossFactor(2)
                     .Df(3).Curie(200).Frequency(1e4f, 2e5f));
  fx.AddMaterial(MaterialBuilder(11, 0, 8).Mu(2000).MuMax(4000).Bsat(4400).Br(1500).Hc(0.15f).LossFactor(1.2f)
                     .Df(5).Curie(200).Frequency(1e5f, 5e5f));
  fx.AddMaterial(MaterialBuilder(15, 0, 0).Mu(3300).MuMax(6500).Bsat(4100).Br(1000).Hc(0.1f).LossFactor(5.5f)
                     .Df(2).Curie(140).Frequency(1e3f, 1e5f));
  fx.AddMaterial(MaterialBuilder(14, 0, 8).Mu(2000).MuMax(6000).Bsat(5000).Br(1800).Hc(0.18f).LossFactor(3)
                     .Df(7).Curie(220).Frequency(1e4f, 1e6f));
  fx.AddMaterial(MaterialBuilder(8, 0, 4).Mu(3000).MuMax(4500).Bsat(4800).Br(1100).Hc(0.25f).LossFactor(6)
                     .Df(1.5f).Curie(250).Frequency(1e3f, 1e5f));
  fx.AddMaterial(MaterialBuilder(15, 0, 6).Mu(2300).MuMax(3500).Bsat(5100).Br(1600).Hc(0.3f).LossFactor(0.8f)
                     .Df(4).Curie(215).Notes("power ferrite"));
  fx.AddMaterial(MaterialBuilder(8, 3, 1).Mu(26).MuMax(60).Bsat(7000).Br(300).Hc(0.4f).LossFactor(40).Df(10)
                     .Curie(450).Frequency(1e3f, 1e6f));
  fx.AddMaterial(MaterialBuilder(10, 2, 2).Mu(75).MuMax(150).Bsat(9000).Br(500).Hc(0.35f).LossFactor(60).Df(20)
                     .Curie(700).Frequency(1e3f, 5e5f));
  fx.AddFigure("", "");
  fx.AddFigure("", "");
  fx.Write();
  fx.WriteMinimalHelp();
}

struct Answer {
  int status = -1;
  std::string out, err;
};

// Runs the query with --data DIR right after the mode, so that an option
// left without its value at the end stays without it.
Answer Query(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin() + (args.empty() ? 0 : 1), {"--data", dir});
  output::StringSink out;
  Answer a;
  a.status = query::RunQuery(args, out, a.err);
  a.out = out.Bytes();
  return a;
}

// The records of a JSON Lines answer, read back by a JSON reader.
V JsonRecords(const std::string& lines) {
  V records;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line).at("record"));
  return records;
}

// The keys a range editor takes to set both values (the minimum first, or
// the maximum first when the minimum would be refused above the old maximum).
std::vector<std::string> Range(const std::string& min, const std::string& max, bool maxFirst = false) {
  std::vector<std::string> lo = {"Enter", "\"" + min + "\"", "Enter"};
  std::vector<std::string> hi = {"Down", "Enter", "\"" + max + "\"", "Enter", "Up"};
  std::vector<std::string> k = maxFirst ? hi : lo;
  k.insert(k.end(), (maxFirst ? lo : hi).begin(), (maxFirst ? lo : hi).end());
  k.push_back("F10");
  return k;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<std::string> Downs(int n) { return std::vector<std::string>(static_cast<size_t>(n), "Down"); }

// Which screens the keys run on, one after the other. A sort is keyed as
// F8 on the selection menu it sorts from.
enum class Screens { kCores, kMaterials, kCoresThenMaterials };

struct Case {
  const char* what;
  std::vector<std::string> query;  // after "query"
  Screens screens;
  std::vector<std::string> keys;  // on the screens
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"part number", {"cores", "--pn", "e42"}, Screens::kCores, {"0", "\"e42\"", "Enter"}},
      {"Ae range", {"cores", "--ae", "0.5:1.8"}, Screens::kCores, Join({{"8"}, Range("0.5", "1.8")})},
      {"Ae with the kept maximum", {"cores", "--ae", "0.97:"}, Screens::kCores,
       {"8", "Enter", "\"0.97\"", "Enter", "F10"}},
      {"vendors", {"cores", "--vendor", "phillips,TDK"}, Screens::kCores,
       Join({{"1"}, Downs(11), {"F7"}, Downs(4), {"F3", "Enter"}})},
      {"form then Ae", {"cores", "--form", "EE", "--ae", ":1.8"}, Screens::kCores,
       Join({{"4"}, Downs(6), {"F7", "Enter", "8", "Down", "Enter", "\"1.8\"", "Enter", "F10"}})},
      {"material type", {"cores", "--type", "MnZn Ferrite", "--pn", "ETD"}, Screens::kCores,
       Join({{"2", "F7", "Enter", "0", "\"ETD\"", "Enter"}})},
      {"material name", {"cores", "--material", "3c8"}, Screens::kCores,
       Join({{"3"}, Downs(11), {"F5", "\"3c8\"", "Enter", "Enter"}})},
      // The name under each vendor that has it: Arnolds, Magnetics and
      // MicroMetals 26.
      {"material name of three vendors", {"cores", "--material", "26"}, Screens::kCores,
       Join({{"3"}, Downs(2), {"F5", "\"26\"", "Enter"}, Downs(6), {"F5", "\"26\"", "Enter"}, Downs(2),
             {"F5", "\"26\"", "Enter", "Enter"}})},
      {"lm range", {"cores", "--lm", "4.3:8"}, Screens::kCores, Join({{"7"}, Range("4.3", "8")})},
      {"Ve range", {"cores", "--ve", "1:12"}, Screens::kCores, Join({{"9"}, Range("1", "12")})},
      {"Al range", {"cores", "--al", "1e-6:3e-6"}, Screens::kCores, Join({{"A"}, Range("1E-6", "3E-6")})},
      {"weight range", {"cores", "--weight", "10:60"}, Screens::kCores, Join({{"B"}, Range("10", "60")})},
      {"dimension", {"cores", "--dim-a", "20:40"}, Screens::kCores, Join({{"5", "A"}, Range("20", "40")})},
      {"negative dimension encoding", {"cores", "--dim-a", "15:25"}, Screens::kCores,
       Join({{"5", "A"}, Range("15", "25")})},
      {"dimension B", {"cores", "--dim-b", "16.7:21"}, Screens::kCores, Join({{"5", "B"}, Range("16.7", "21")})},
      {"dimension C", {"cores", "--dim-c", "8.5:10.5"}, Screens::kCores, Join({{"5", "C"}, Range("8.5", "10.5")})},
      {"dimension D", {"cores", "--dim-d", "11.4:14"}, Screens::kCores, Join({{"5", "D"}, Range("11.4", "14")})},
      {"dimension E", {"cores", "--dim-e", "14:29"}, Screens::kCores, Join({{"5", "E"}, Range("14", "29")})},
      {"dimension F", {"cores", "--dim-f", "6:10.37"}, Screens::kCores, Join({{"5", "F"}, Range("6", "10.37")})},
      {"dimension G", {"cores", "--dim-g", "2.4:4.09"}, Screens::kCores, Join({{"5", "G"}, Range("2.4", "4.09")})},
      {"dimension H", {"cores", "--dim-h", "20:25"}, Screens::kCores, Join({{"5", "H"}, Range("20", "25")})},
      {"window area", {"cores", "--window-area", "0.33:1.45"}, Screens::kCores,
       Join({{"C", "3"}, Range("0.33", "1.45", true)})},
      {"Ae*Aw", {"cores", "--ae-aw", "0.1:2.6"}, Screens::kCores, Join({{"C", "5"}, Range("0.1", "2.6", true)})},
      {"Ae*Aw with the kept minimum", {"cores", "--ae-aw", ":1", "--pn", "E"}, Screens::kCores,
       {"C", "5", "Down", "Enter", "\"1\"", "Enter", "F10", "0", "\"E\"", "Enter"}},
      {"notes", {"cores", "--notes", "BOBBIN"}, Screens::kCores, {"6", "\"bobbin\"", "Enter"}},
      {"gapped", {"cores", "--gapped"}, Screens::kCores, {"C", "4", "1"}},
      {"ungapped then vendor", {"cores", "--ungapped", "--vendor", "Siemens"}, Screens::kCores,
       Join({{"C", "4", "2", "1"}, Downs(14), {"F7", "Enter"}})},
      {"figure", {"cores", "--figure", "1.4"}, Screens::kCores, {"C", "2", "Enter", "\"1.4\"", "Enter"}},
      {"match", {"cores", "--pn", "E4", "--match", "2"}, Screens::kCores,
       {"0", "\"E42/21/15-N\"", "Enter", "M", "Y", "N"}},
      {"match with tolerance and type", {"cores", "--match", "3", "--tolerance", "5", "--same-type"},
       Screens::kCores, {"0", "\"ETD34-3\"", "Enter", "M", "N", "\"5\"", "Enter", "Y"}},
      {"sorted by vendor then Ae", {"cores", "--ae", "0.3:", "--sort", "vendor,ae"}, Screens::kCores,
       Join({{"8", "Enter", "\"0.3\"", "Enter", "F10", "F8", "Down", "Enter"}, Downs(6), {"F10"}})},
      {"sorted by pn", {"cores", "--sort", "pn"}, Screens::kCores, {"F8", "F10"}},
      {"sorted by four keys", {"cores", "--sort", "form,a,aw,ae-aw"}, Screens::kCores,
       Join({{"F8"}, Downs(4), {"Enter"}, Downs(9), {"Enter"}, Downs(18), {"Enter"}, Downs(19), {"Enter"}})},
      {"material permeability", {"materials", "--mu-i", "2000:2999"}, Screens::kMaterials,
       Join({{"4"}, Range("2000", "2999")})},
      {"material vendor sorted", {"materials", "--vendor", "TDK,Phillips", "--sort", "mu-i"},
       Screens::kMaterials, Join({{"1"}, Downs(11), {"F7"}, Downs(4), {"F3", "Enter", "F8"}, Downs(2), {"F10"}})},
      {"material types", {"materials", "--type", "Moly-Permalloy,powdered-iron"}, Screens::kMaterials,
       Join({{"2"}, Downs(2), {"F7", "Down", "F3", "Enter"}})},
      {"maximum permeability", {"materials", "--mu-max", "4000:6000"}, Screens::kMaterials,
       Join({{"5"}, Range("4000", "6000")})},
      {"saturation flux density", {"materials", "--bsat", "4400:5000"}, Screens::kMaterials,
       Join({{"6"}, Range("4400", "5000")})},
      {"residual flux density", {"materials", "--br", "1000:1500"}, Screens::kMaterials,
       Join({{"7"}, Range("1000", "1500")})},
      {"coercive force", {"materials", "--hc", "0.15:0.25"}, Screens::kMaterials,
       Join({{"8"}, Range("0.15", "0.25")})},
      {"loss factor", {"materials", "--loss-factor", "1:5.5"}, Screens::kMaterials,
       Join({{"9"}, Range("1", "5.5")})},
      {"disaccommodation factor", {"materials", "--df", "2:5"}, Screens::kMaterials,
       Join({{"A"}, Range("2", "5")})},
      {"Curie temperature", {"materials", "--curie", "200:220"}, Screens::kMaterials,
       Join({{"C"}, Range("200", "220")})},
      {"material frequency", {"materials", "--freq", ":300000"}, Screens::kMaterials,
       {"D", "Down", "Enter", "\"300000\"", "Enter", "F10"}},
      {"material name and notes", {"materials", "--name", "h", "--notes", "FERRITE"}, Screens::kMaterials,
       {"0", "\"h\"", "Enter", "E", "\"ferrite\"", "Enter"}},
      {"materials sorted by two keys", {"materials", "--sort", "curie,bsat"}, Screens::kMaterials,
       Join({{"F8"}, Downs(10), {"Enter"}, Downs(4), {"Enter"}})},
      {"materials of selected cores", {"materials", "--pn", "ETD", "--from-cores", "--curie", "200:"},
       Screens::kCoresThenMaterials,
       Join({{"0", "\"ETD\"", "Enter", "Esc", "F", "C", "Enter", "\"200\"", "Enter", "F10"}})},
  };
  return cases;
}

// The records the screens leave selected, in view order.
V ScreenRecords(const Case& c) {
  AppHarness h;
  WriteFixture(h.fx);
  EXPECT_TRUE(h.StartUp()) << c.what;
  h.Keys(c.keys);
  h.Run([&](state::App& app) {
    if (c.screens == Screens::kCores || c.screens == Screens::kCoresThenMaterials) cores::CoreSelectionMenu(app);
    if (c.screens != Screens::kCores) materials::MaterialsMenu(app);
  });
  const catalogue::ViewList& view =
      c.screens == Screens::kCores ? h.App().cores.coreView : h.App().materials.materialView;
  V records;
  for (int16_t e : view.Entries())
    if (e != 0) records.push_back(std::abs(e));
  return records;
}

TEST(QueryAgainstScreens, TheSameRecordsInTheSameOrder) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  for (const Case& c : Cases()) {
    std::vector<std::string> args = c.query;
    args.insert(args.end(), {"--format", "jsonl"});
    const Answer a = Query(dir, args);
    const V screen = ScreenRecords(c);
    EXPECT_EQ(a.err, "") << c.what;
    EXPECT_EQ(JsonRecords(a.out), screen) << c.what;
    EXPECT_EQ(a.status, screen.empty() ? 1 : 0) << c.what;
    // A query that keeps everything or nothing would prove little.
    const size_t all = c.screens == Screens::kCores ? kCoreCount : kMaterialCount;
    const bool sorted = std::find(c.query.begin(), c.query.end(), "--sort") != c.query.end();
    if (!sorted) {
      EXPECT_LT(screen.size(), all) << c.what;
    } else {
      EXPECT_FALSE(std::is_sorted(screen.begin(), screen.end())) << c.what << ": the sort moved nothing";
    }
    EXPECT_FALSE(screen.empty()) << c.what;

    std::vector<std::string> counted = c.query;
    counted.push_back("--count");
    EXPECT_EQ(Query(dir, counted).out, std::to_string(screen.size()) + "\n") << c.what;
  }
}

// The range options of each mode.
const std::vector<std::string> kCoreRangeOptions = {
    "--lm",    "--ae",    "--ve",    "--al",    "--weight", "--dim-a",       "--dim-b", "--dim-c",
    "--dim-d", "--dim-e", "--dim-f", "--dim-g", "--dim-h",  "--window-area", "--ae-aw"};
const std::vector<std::string> kMaterialRangeOptions = {
    "--mu-i", "--mu-max", "--bsat", "--br", "--hc", "--loss-factor", "--df", "--curie", "--freq"};

// Each range option has a row of the table to itself, and the same range
// given to any other option of its mode gives other records: an option that
// read another field, or kept its range in another criterion's place, would
// fail the comparison with the screens.
TEST(QueryAgainstScreens, EachRangeRowTellsItsValueFromEveryOther) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  std::vector<std::string> covered;
  for (const Case& c : Cases()) {
    if (c.query.size() != 3) continue;
    const std::vector<std::string>& options = c.query[0] == "cores" ? kCoreRangeOptions : kMaterialRangeOptions;
    if (std::find(options.begin(), options.end(), c.query[1]) == options.end()) continue;
    covered.push_back(c.query[0] + " " + c.query[1]);
    const V own = JsonRecords(Query(dir, {c.query[0], c.query[1], c.query[2], "--format", "jsonl"}).out);
    ASSERT_FALSE(own.empty()) << c.what;
    for (const std::string& other : options) {
      if (other == c.query[1]) continue;
      const Answer a = Query(dir, {c.query[0], other, c.query[2], "--format", "jsonl"});
      EXPECT_NE(JsonRecords(a.out), own) << c.what << ": " << other << " " << c.query[2] << " finds the same";
    }
  }
  for (const auto& [mode, options] : {std::pair{"cores", &kCoreRangeOptions}, {"materials", &kMaterialRangeOptions}})
    for (const std::string& option : *options)
      EXPECT_NE(std::find(covered.begin(), covered.end(), mode + (" " + option)), covered.end())
          << mode << " " << option << " has no row of its own";
}

// The sort key names in the order of the sort screens' key menus: a name's
// menu entry is its place here (from 1). The material menu's hysteresis
// constant and maximum frequency sort on nothing and have no name.
const std::vector<const char*> kCoreKeyMenu = {"pn", "vendor", "type", "material", "form", "lm", "ae",
                                               "al", "weight", "a",    "b",        "c",    "d",  "e",
                                               "f",  "g",      "h",    "figure",   "aw",   "ae-aw"};
const std::vector<const char*> kMaterialKeyMenu = {"vendor", "type", "mu-i", "mu-max",  "bsat",  "br",
                                                   "hc",     "loss-factor", "df", nullptr, "curie", nullptr};

// --sort NAME against the sort screen keyed at the menu entry of that name
// (F8 on the selection menu, the entry, F10): the same order for every key.
// The fixture puts the records in another order for each key, so a name
// that reached another entry would fail.
TEST(QueryAgainstScreens, EverySortKeySortsAsItsMenuEntry) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  for (const bool cores : {true, false}) {
    const std::vector<const char*>& menu = cores ? kCoreKeyMenu : kMaterialKeyMenu;
    const std::string mode = cores ? "cores" : "materials";
    std::vector<std::pair<std::string, V>> orders;
    for (size_t i = 0; i < menu.size(); ++i) {
      if (menu[i] == nullptr) continue;
      const Case c{menu[i], {mode, "--sort", menu[i]}, cores ? Screens::kCores : Screens::kMaterials,
                   Join({{"F8"}, Downs(static_cast<int>(i)), {"F10"}})};
      const V screen = ScreenRecords(c);
      EXPECT_EQ(screen.size(), cores ? kCoreCount : kMaterialCount) << mode << " " << menu[i];
      const Answer a = Query(dir, {mode, "--sort", menu[i], "--format", "jsonl"});
      EXPECT_EQ(a.status, 0) << a.err;
      EXPECT_EQ(JsonRecords(a.out), screen) << mode << " --sort " << menu[i];
      orders.emplace_back(menu[i], screen);
    }
    for (size_t i = 0; i < orders.size(); ++i)
      for (size_t j = i + 1; j < orders.size(); ++j)
        EXPECT_NE(orders[i].second, orders[j].second)
            << mode << ": " << orders[i].first << " and " << orders[j].first << " sort alike";
  }
}

// The comma-delimited lines are those of the file output, behind a header.
TEST(QueryOutput, CsvIsTheHeaderThenTheFileOutputsLines) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const Answer a = Query(fx.Dir().string(), {"cores", "--pn", "ETD34"});
  ASSERT_EQ(a.status, 0);
  const std::string header = "pn,vendor,type,material,form,figure,ae,min_area,lm,al,weight,a,b,c,d,e,f,g,h\r\n";
  ASSERT_EQ(a.out.substr(0, header.size()), header);
  EXPECT_EQ(a.out.substr(header.size()),
            "\"ETD34-3C8\",\"Phillips\",\"MnZn Ferrite\",\"3C8\",\"ETD\",2,.971,0,7.86,.0000026,40,"
            "34,16.66,8.628,11.333,23.681,10.047,4.1,19.992\r\n"
            "\"ETD34-H5A\",\"TDK\",\"MnZn Ferrite\",\"H5A\",\"ETD\",2,.971,0,7.8,.0000029,40.5,"
            "34.2,16.758,8.379,11.628,23.461,10.363,4.083,20.725\r\n"
            "\"ETD34-N27\",\"Siemens\",\"MnZn Ferrite\",\"N27\",\"ETD\",2,.971,0,7.9,.0000025,39.5,"
            "34.1,16.88,8.696,11.48,23.989,10.383,4.01,20.767\r\n");
}

TEST(QueryOutput, JsonLinesCarryTheRecordAndEveryFieldByName) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const Answer a = Query(fx.Dir().string(), {"cores", "--pn", "T20", "--format", "jsonl"});
  ASSERT_EQ(a.status, 0);
  const nlohmann::json j = nlohmann::json::parse(a.out);
  EXPECT_EQ(j.at("record"), 9);
  EXPECT_EQ(j.at("pn"), "T20-F\xC3\xA4");  // in UTF-8
  EXPECT_EQ(j.at("vendor"), "Magnetics");
  EXPECT_EQ(j.at("form"), "Torroid");
  EXPECT_EQ(j.at("figure"), 1);
  EXPECT_TRUE(j.at("figure").is_number_integer());
  EXPECT_DOUBLE_EQ(j.at("ae").get<double>(), 0.26);
  EXPECT_DOUBLE_EQ(j.at("a").get<double>(), 20.0);  // stored -2000: 20 mm
  EXPECT_DOUBLE_EQ(j.at("ve").get<double>(), 1.17);
  EXPECT_EQ(j.at("notes"), "toroid");
  // "record", the 19 fields of the comma-delimited line, 9 more of the core
  // and 3 for each of the 8 dimensions' tolerances.
  EXPECT_EQ(j.size(), 1u + 19u + 9u + 24u);

  const Answer m = Query(fx.Dir().string(), {"materials", "--name", "N27", "--format", "jsonl"});
  const nlohmann::json n = nlohmann::json::parse(m.out);
  EXPECT_EQ(n.at("record"), 4);
  EXPECT_EQ(n.at("material"), "N27");
  EXPECT_EQ(n.at("mu_i"), 2000);
  EXPECT_EQ(n.at("curie"), 220);
  EXPECT_EQ(n.at("freq_max"), 1000000);
  EXPECT_EQ(n.size(), 17u + 5u);  // and mu_i_freq to curves
}

TEST(QueryStatus, NothingFoundIsOneAndEveryUsageErrorIsTwoAndNamesItsOption) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  const Answer none = Query(dir, {"cores", "--pn", "NOPE"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "pn,vendor,type,material,form,figure,ae,min_area,lm,al,weight,a,b,c,d,e,f,g,h\r\n");

  const struct {
    std::vector<std::string> args;
    const char* named;  // what the message must name
  } errors[] = {
      {{"cores", "--ae", "2:1"}, "--ae '2:1'"},
      {{"cores", "--ae", "1"}, "--ae '1'"},
      {{"cores", "--weight", "-1:"}, "--weight '-1:'"},
      {{"cores", "--window-area", "2:"}, "--window-area '2:'"},  // the kept maximum is 0
      {{"cores", "--vendor", "Nobody"}, "--vendor 'Nobody'"},
      {{"cores", "--material", "ZZ9"}, "--material 'ZZ9'"},
      {{"cores", "--figure", "3"}, "--figure '3'"},  // two figures only
      {{"cores", "--match", "14"}, "--match '14'"},
      // Past int's range (converted unchecked before, which UBSan stops).
      {{"cores", "--match", "111111111111"}, "--match '111111111111'"},
      {{"cores", "--tolerance", "0.5"}, "--tolerance '0.5'"},
      {{"cores", "--sort", "pn,pn,pn,pn,pn"}, "--sort 'pn,pn,pn,pn,pn'"},
      {{"materials", "--sort", "aw"}, "--sort 'aw'"},
      {{"materials", "--name", ""}, "--name ''"},
      {{"cores", "--format", "tsv"}, "--format 'tsv'"},
      {{"cores", "--gapped=yes"}, "--gapped 'yes'"},
      {{"cores", "--name", "x"}, "--name"},
      {{"materials", "--pn", "x"}, "--pn"},
      {{"cores", "--pn"}, "--pn"},
      // An option where the value should be: the missing value is named, not
      // "--vendor" searched for in the part numbers.
      {{"cores", "--pn", "--vendor", "TDK"}, "--pn: a value is missing before --vendor"},
      {{"cores", "--pn", "--help"}, "--pn: a value is missing before --help"},
      {{"cores", "--bogus", "--help"}, "--bogus: no such option"},
      {{"stock"}, "stock"},
      // A value the range editor's mask cannot show, which the editor
      // refuses: the message names the largest it takes.
      {{"cores", "--ae", "10:200"},
       "--ae '10:200': the maximum 200 does not fit the range editor's mask \"##.##\"; the largest value the "
       "screens take shows as 99.99"},
      {{"cores", "--weight", "999.95:5000"},
       "--weight '999.95:5000': the minimum 999.95 does not fit the range editor's mask \"###.#\"; the largest "
       "value the screens take shows as 999.9"},
      {{"cores", "--lm", ":1000"}, "--lm ':1000': the maximum 1000 does not fit"},
      {{"cores", "--ve", "1000:"}, "--ve '1000:': the minimum 1000 does not fit"},
      {{"cores", "--dim-a", "50:1500"}, "--dim-a '50:1500': the maximum 1500 does not fit the range editor's mask "
                                        "\"###.##\"; the largest value the screens take shows as 999.99"},
      {{"cores", "--dim-h", "999.995:"}, "--dim-h '999.995:'"},
      {{"cores", "--window-area", ":1000"}, "shows as 999.99"},
      {{"cores", "--ae-aw", "1000:"}, "--ae-aw '1000:': the minimum 1000 does not fit the range editor's mask "
                                      "\"###.###\"; the largest value the screens take shows as 999.999"},
      {{"materials", "--mu-i", ":100000"}, "--mu-i ':100000': the maximum 100000 does not fit the range editor's "
                                           "mask \",#####\"; the largest value the screens take shows as 99999"},
      {{"materials", "--loss-factor", ":1000"}, "--loss-factor ':1000': the maximum 1000 does not fit"},
      {{"materials", "--curie", "1000:"}, "--curie '1000:': the minimum 1000 does not fit"},
      {{"materials", "--freq", ":1e10"}, "--freq ':1e10'"},
      {{"materials", "--pn", "ETD", "--from-cores", "--hc", ":1e5"}, "--hc ':1e5'"},
  };
  for (const auto& e : errors) {
    const Answer a = Query(dir, e.args);
    EXPECT_EQ(a.status, 2) << e.named;
    EXPECT_NE(a.err.find(e.named), std::string::npos) << a.err;
    EXPECT_EQ(a.out, "") << e.named;
  }
  // The largest values the masks show are taken, as the editor takes them;
  // so is any Al, which the exponent field shows at every size.
  const std::vector<std::vector<std::string>> fitting = {
      {"cores", "--weight", "1:999.94"},  // shown as 999.9
      {"cores", "--ae", ":99.994"},
      {"cores", "--dim-a", "999.99:"},
      {"cores", "--al", "0:1e30"},
      {"materials", "--mu-i", ":99999"},
  };
  for (const auto& args : fitting) {
    const Answer a = Query(dir, args);
    EXPECT_NE(a.status, 2) << args[1] << " " << args[2] << ": " << a.err;
    EXPECT_EQ(a.err, "") << args[1];
  }

  // A value that starts with "--" is given after '='.
  const Answer dashes = Query(dir, {"cores", "--notes=--"});
  EXPECT_EQ(dashes.status, 1) << dashes.err;
  EXPECT_EQ(dashes.err, "");

  const Answer missing = Query(fx.Dir().string() + "/nowhere", {"cores"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--data"), std::string::npos) << missing.err;
}

// --help is an option where an option stands: in place of the mode, or
// among the options of either mode, where it shows the usage and runs
// nothing. Given as a value it is that value.
TEST(QueryHelp, HelpCountsOnlyWhereAnOptionStands) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  const std::vector<std::vector<std::string>> helps = {
      {"--help"},
      {"--help", "cores", "--pn"},
      {"cores", "--help"},
      {"cores", "--pn", "E42", "--help"},
      {"cores", "--figure", "99", "--help"},  // refused when run: nothing runs
      {"materials", "--mu-i", "1:2", "--help"},
      {"materials", "--pn", "ETD", "--from-cores", "--help"},
  };
  for (const auto& args : helps) {
    output::StringSink out;
    std::string err;
    EXPECT_EQ(query::RunQuery(args, out, err), 0) << args.back();
    EXPECT_EQ(out.Bytes(), query::QueryUsage()) << args.back();
    EXPECT_EQ(err, "") << args.back();
  }
  // A part number that reads "--help" is searched for.
  const Answer value = Query(dir, {"cores", "--pn=--help"});
  EXPECT_EQ(value.status, 1) << value.err;
  EXPECT_EQ(value.err, "");
  EXPECT_EQ(value.out.find("Usage"), std::string::npos);
}

// The materials are refused as the materials menu refuses them: without
// material.db1 or without the notes file material.db3. The cores still answer.
TEST(QueryStatus, AMaterialsQueryNeedsBothMaterialFiles) {
  for (const char* gone : {"material.db1", "material.db3"}) {
    testsupport::FixtureDb fx;
    WriteFixture(fx);
    fx.Remove(gone);
    const std::string dir = fx.Dir().string();
    const Answer a = Query(dir, {"materials"});
    EXPECT_EQ(a.status, 2) << gone;
    EXPECT_NE(a.err.find(std::string("Material Files Not Found (") + gone + " is missing)"), std::string::npos)
        << a.err;
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(Query(dir, {"cores", "--pn", "ETD34"}).status, 0) << gone;
  }
}

// Criteria narrow in the order given: a match starts again from every core,
// so what came before it is forgotten, and what comes after narrows it.
TEST(QueryOrder, AMatchForgetsTheCriteriaBeforeItAndLaterOnesNarrowIt) {
  testsupport::FixtureDb fx;
  WriteFixture(fx);
  const std::string dir = fx.Dir().string();
  const V alone = JsonRecords(Query(dir, {"cores", "--match", "1", "--format", "jsonl"}).out);
  EXPECT_EQ(JsonRecords(Query(dir, {"cores", "--vendor", "TDK", "--match", "1", "--format", "jsonl"}).out), alone);
  const V after = JsonRecords(Query(dir, {"cores", "--match", "1", "--vendor", "Phillips", "--format", "jsonl"}).out);
  EXPECT_LT(after.size(), alone.size());
  EXPECT_EQ(after, (V{1, 7}));
}

}  // namespace
