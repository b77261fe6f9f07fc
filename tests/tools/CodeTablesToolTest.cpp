// corvane-db and the code tables a database carries: codes.txt read and
// written, build and dump round-tripping codes.db byte for byte, check's
// findings in codes.db and its report of part numbers given twice with other
// values.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db/CodeFile.h"
#include "db/CodeTables.h"
#include "support/FixtureDb.h"
#include "tools/CodesCheck.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/DatabaseDump.h"
#include "tools/DatabaseImage.h"
#include "tools/SourceCodes.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using testsupport::CoreBuilder;
using testsupport::FixtureDb;
using testsupport::MaterialBuilder;

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("corvane-codes-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

db::CodeTables BuiltIn() {
  db::CodeTables t;
  db::LoadCodeTables(t);
  return t;
}

// 89 names for Micrometals' powdered iron ("-1" ... "-89", no trailing
// blank), a vendor and a form renamed, a name with a quote and code page 437
// letters; SEI's second "P" renamed so that every vendor's names are unique.
db::CodeTables Edited() {
  db::CodeTables t = BuiltIn();
  std::string names;
  for (int k = 1; k <= 89; ++k) {
    if (k > 1) names += ' ';
    names += '-';
    names += std::to_string(k);
  }
  t.vendorMaterialNames[10][2] = names;
  t.vendorNames[10] = "Micrometals \"Arnold\"";
  t.formNames[3] = "Cup \x84";  // CP437 a-umlaut
  t.vendorMaterialNames[13][2].replace(t.vendorMaterialNames[13][2].find(" P "), 3, " PX ");
  return t;
}

// ---------------------------------------------------------------- codes.txt

TEST(CodeSource, DumpsTablesThatReadBackTheSame) {
  for (const db::CodeTables& t : {BuiltIn(), Edited()}) {
    const std::string text = DumpCodeSource(t);
    db::CodeTables read;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseCodeSource(text, "codes.txt", read, errors)) << Joined(errors);
    EXPECT_EQ(read.formNames, t.formNames);
    EXPECT_EQ(read.typeNames, t.typeNames);
    EXPECT_EQ(read.vendorNames, t.vendorNames);
    EXPECT_EQ(read.vendorMaterialNames, t.vendorMaterialNames);
    EXPECT_EQ(DumpCodeSource(read), text);
  }
  // One line per name and list, a list's trailing blank inside its quotes.
  const std::string text = DumpCodeSource(Edited());
  for (const char* line : {"\nform    3 \"Cup \xC3\xA4\"\n", "\ntype    0 \"MnZn Ferrite\"\n",
                           "\nvendor 10 \"Micrometals \"Arnold\"\"\n", "\nnames  14 0 \"K1 M33 N48 ",
                           " N22 \"\n", "\nnames  10 2 \"-1 -2 -3 ", " -88 -89\"\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(CodeSource, ReportsEachMistakeByLine) {
  const std::string good = DumpCodeSource(BuiltIn());
  const struct {
    const char* what;
    std::string text;
    std::string error;
  } cases[] = {
      {"an unknown line", good + "colour 1 \"red\"\n", "codes.txt:{END}: field colour: unknown line"},
      {"no quotes", good + "names 1 1 A B\n", "codes.txt:{END}: field names: the text must stand in double quotes"},
      {"a quote not at the end", good + "names 1 1 \"A B\" # x\n", "must stand in double quotes"},
      {"a form code too high", good + "form 25 \"X\"\n", "codes.txt:{END}: field form: form code 25 is outside 0-24"},
      {"a type code too high", good + "names 3 7 \"A\"\n", "field names: type code 7 is outside 0-6"},
      {"a vendor code too high", good + "names 19 0 \"A\"\n", "field names: vendor code 19 is outside 0-18"},
      {"a code missing", good + "names 3 \"A\"\n", "field names: give the vendor and type codes, then the names"},
      {"a code that is no number", good + "type x \"A\"\n", "field type: give the code, then the name"},
      {"given twice", good + "vendor 3 \"Again\"\n", "field vendor: given twice (first on line"},
      {"a control character", good + "names 1 1 \"A\tB\"\n", "field names: the text holds a control character"},
      {"a character the code page lacks", good + "names 1 1 \"\xE2\x82\xAC\"\n", "field names:"},
      {"a form missing", good.substr(0, good.find("form    7")) + good.substr(good.find("form    8")),
       "field form: 7 is missing"},
  };
  for (const auto& c : cases) {
    db::CodeTables read;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseCodeSource(c.text, "codes.txt", read, errors)) << c.what;
    std::string want = c.error;
    int lines = 0;
    for (char ch : c.text) lines += ch == '\n';
    if (const size_t at = want.find("{END}"); at != std::string::npos) want.replace(at, 5, std::to_string(lines));
    ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << Joined(errors);
    EXPECT_NE(errors[0].find(want), std::string::npos) << c.what << ": " << errors[0];
  }
}

// ---------------------------------------------------------------- build and dump

// Sources named by the edited tables: a core of Micrometals' 89th name and
// one of the renamed form.
void WriteSources(const fs::path& src) {
  fs::create_directories(src);
  WriteText(src / "database.txt", "dbDateText Own codes\ndbRevisionText Rev 1\n");
  WriteText(src / "codes.txt", DumpCodeSource(Edited()));
  WriteText(src / "materials.txt",
            "material Micrometals \"Arnold\", Powdered-Iron, -89\n"
            "  initialPermeability 75\n  saturationFluxDensity 9000\n  curieTemperature 700\n");
  WriteText(src / "cores.txt",
            "core T-89\n  material Micrometals \"Arnold\", Powdered-Iron, -89\n  form Torroid\n"
            "  A 20\n  B 10\n  C 7\n"
            "core CUP-1\n  material Phillips, MnZn Ferrite, 3C8\n  form Cup \xC3\xA4\n  A 18\n  B 10.6\n");
}

std::vector<std::string> DatabaseFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CodeTablesBuild, CodesTxtBecomesCodesDbAndDumpBuildsBackByteForByte) {
  TempDir tmp;
  WriteSources(tmp / "src");
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "db", errors)) << Joined(errors);
  EXPECT_EQ(ReadText(tmp / "db" / "codes.db"),
            [] { const auto b = db::EncodeCodeFile(Edited()); return std::string(b.begin(), b.end()); }());
  std::vector<std::string> problems;
  const DatabaseImage image = LoadDatabaseImage(tmp / "db", problems);
  const db::DatabaseContents contents = DecodeDatabaseImage(image);
  ASSERT_TRUE(contents.codeTables.has_value());
  EXPECT_EQ(contents.cores[0].record.matNameIndex, 88);
  EXPECT_EQ(contents.cores[1].record.formCode, 3);

  ASSERT_TRUE(DumpToFolder(contents, {}, tmp / "dumped", errors)) << Joined(errors);
  EXPECT_EQ(ReadText(tmp / "dumped" / "codes.txt"), DumpCodeSource(Edited()));
  EXPECT_NE(ReadText(tmp / "dumped" / "cores.txt").find("material                Micrometals \"Arnold\", Powdered-Iron, -89"),
            std::string::npos);
  ASSERT_TRUE(BuildDatabase(tmp / "dumped", tmp / "again", errors)) << Joined(errors);
  const std::vector<std::string> names = DatabaseFiles(tmp / "db");
  EXPECT_EQ(DatabaseFiles(tmp / "again"), names);
  for (const std::string& name : names)
    EXPECT_EQ(ReadText(tmp / "again" / name), ReadText(tmp / "db" / name)) << name;
  EXPECT_NE(DumpAll(contents).find("# ---- codes.txt\n"), std::string::npos);
}

TEST(CodeTablesBuild, WithoutCodesTxtTheBuildRemovesAnEarlierCodesDbAndDumpAnEarlierCodesTxt) {
  TempDir tmp;
  WriteSources(tmp / "src");
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "db", errors)) << Joined(errors);
  ASSERT_TRUE(fs::exists(tmp / "db" / "codes.db"));
  // The same sources named by the built-in tables.
  fs::remove(tmp / "src" / "codes.txt");
  WriteText(tmp / "src" / "materials.txt", "");
  WriteText(tmp / "src" / "cores.txt", "core C\n  material Phillips, MnZn Ferrite, 3C8\n  form CUP\n  A 18\n");
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "db", errors)) << Joined(errors);
  EXPECT_FALSE(fs::exists(tmp / "db" / "codes.db"));

  WriteText(tmp / "dumped" / "codes.txt", DumpCodeSource(Edited()));
  std::vector<std::string> problems;
  const db::DatabaseContents contents = DecodeDatabaseImage(LoadDatabaseImage(tmp / "db", problems));
  EXPECT_FALSE(contents.codeTables.has_value());
  ASSERT_TRUE(DumpToFolder(contents, {}, tmp / "dumped", errors)) << Joined(errors);
  EXPECT_FALSE(fs::exists(tmp / "dumped" / "codes.txt"));
}

TEST(CodeTablesBuild, AMistakeInCodesTxtStopsTheBuildBeforeTheOtherSources) {
  TempDir tmp;
  WriteSources(tmp / "src");
  WriteText(tmp / "src" / "codes.txt", DumpCodeSource(Edited()) + "form 30 \"X\"\n");
  std::vector<std::string> errors;
  EXPECT_FALSE(BuildDatabase(tmp / "src", tmp / "db", errors));
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);  // the names of cores.txt are not misjudged
  EXPECT_NE(errors[0].find("codes.txt:"), std::string::npos) << errors[0];
  EXPECT_FALSE(fs::exists(tmp / "db"));
}

// ---------------------------------------------------------------- check

TEST(CheckCodeTables, ReportsEachFaultOfTheNamesAndLists) {
  const std::string fairRite = "codes.db: the material names of vendor 3 (Fair-Rite), type 0 (MnZn Ferrite)";
  const struct {
    const char* what;
    std::function<void(db::CodeTables&, CodeUses&)> edit;
    std::vector<std::string> findings;
  } cases[] = {
      {"the edited tables", [](db::CodeTables&, CodeUses&) {}, {}},
      {"a double blank", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = "83  33 "; },
       {fairRite + " hold an empty name (name 1): names are separated by single blanks"}},
      {"a leading blank", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = " 83"; },
       {fairRite + " hold an empty name (name 0): names are separated by single blanks"}},
      {"a blank alone", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = " "; },
       {fairRite + " hold an empty name (name 0): names are separated by single blanks"}},
      {"a control character", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = "83 3\t3 "; },
       {fairRite + ": name 1 holds the control character 9"}},
      {"a name too long to type", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = std::string(36, 'X'); },
       {fairRite + ": name 0 is 36 characters long; the list editor takes names of at most 35"}},
      {"a name as long as can be typed", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = std::string(35, 'X'); },
       {}},
      {"a name twice in one list, in other cases",
       [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][0] = "n27 77 N27 "; },
       {"codes.db: vendor 3 (Fair-Rite): the name N27 stands in type 0 (MnZn Ferrite) twice; typed, only the first "
        "is found"}},
      {"a name in two lists of one vendor",
       [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[3][1] += "77"; },
       {"codes.db: vendor 3 (Fair-Rite): the name 77 stands in type 0 (MnZn Ferrite) and in type 1 (NiZn "
        "Ferrite); typed, only the first is found"}},
      {"a name of two vendors", [](db::CodeTables& t, CodeUses&) { t.vendorMaterialNames[4][0] += "77 "; }, {}},
      {"251 names",
       [](db::CodeTables& t, CodeUses&) {
         std::string list;
         for (int k = 0; k < 251; ++k) list += "M" + std::to_string(k) + " ";
         t.vendorMaterialNames[3][0] = list;
       },
       {fairRite + " hold 251 names; a list holds at most 250"}},
      {"a control character in a vendor name", [](db::CodeTables& t, CodeUses&) { t.vendorNames[5] = "Ferr\x7Fonics"; },
       {"codes.db: vendor name 5 holds the control character 127"}},
      {"an empty form name that records use",
       [](db::CodeTables& t, CodeUses& u) {
         t.formNames[6] = "";
         u.forms[6] = {2, "core.db1: record 4"};
       },
       {"codes.db: form name 6 is empty, but 2 records use it (the first: core.db1: record 4)"}},
      {"an empty type and vendor name, one record each",
       [](db::CodeTables& t, CodeUses& u) {
         t.typeNames[5] = "";
         t.vendorNames[9] = "";
         u.types[5] = {1, "material.db1: record 2"};
         u.vendors[9] = {1, "core.db1: record 1"};
       },
       {"codes.db: type name 5 is empty, but 1 record uses it (the first: material.db1: record 2)",
        "codes.db: vendor name 9 is empty, but 1 record uses it (the first: core.db1: record 1)"}},
      {"empty names no record uses",
       [](db::CodeTables& t, CodeUses&) {
         t.formNames[6] = "";
         t.typeNames[5] = "";
         t.vendorNames[9] = "";
       },
       {}},
  };
  for (const auto& c : cases) {
    db::CodeTables t = Edited();
    CodeUses uses;
    c.edit(t, uses);
    EXPECT_EQ(CheckCodeTables(t, uses), c.findings) << c.what;
  }
  // The built-in tables would not pass: SEI has a "P" of each of two types.
  EXPECT_EQ(CheckCodeTables(BuiltIn(), {}),
            (std::vector<std::string>{"codes.db: vendor 13 (SEI): the name P stands in type 0 (MnZn Ferrite) and in "
                                      "type 2 (Powdered-Iron); typed, only the first is found"}));
}

TEST(CheckDatabaseDir, ChecksTheRecordsAgainstTheDatabasesOwnTables) {
  FixtureDb fx;
  db::CodeTables t = Edited();
  t.vendorNames[11] = "";
  fx.contents.codeTables = t;
  fx.AddCore(CoreBuilder("T-89").Material(10, 2, 88));    // the 89th name: only in the file's tables
  fx.AddCore(CoreBuilder("T-90").Material(10, 2, 89));    // past the 89 names
  fx.AddCore(CoreBuilder("E-3C8").Material(11, 0, 3));    // a vendor without a name
  fx.AddMaterial(MaterialBuilder(10, 2, 88));
  fx.Write();
  EXPECT_EQ(CheckDatabaseDir(fx.Dir()),
            (std::vector<std::string>{
                "core.db1: record 2: field matNameIndex: 89 names no material of Micrometals \"Arnold\", Powdered-Iron",
                "codes.db: vendor name 11 is empty, but 1 record uses it (the first: core.db1: record 3)"}));

  // Damaged, the file is one problem, and the names are not judged by any
  // tables (the built-in ones would find no 89th name).
  std::vector<uint8_t> bytes = fx.ReadRaw("codes.db");
  bytes.back() ^= 1;
  fx.WriteRaw("codes.db", bytes);
  EXPECT_EQ(CheckDatabaseDir(fx.Dir()),
            (std::vector<std::string>{
                "codes.db: damaged: its checksum does not match its contents; the program refuses to start with it"}));
}

TEST(CheckDatabaseDir, ReportsEachPairOfCoresOfOnePartNumberAndVendorWithOtherValues) {
  FixtureDb fx;
  auto core = [](const char* pn, int vendor) {
    return CoreBuilder(pn).Material(vendor, 0, vendor == 11 ? 3 : 8).Form(6).Al(1e-6f).Weight(100).Dim('A', 1000);
  };
  fx.AddCore(core("X", 11));                                 // 1
  fx.AddCore(core("X", 11).Notes("other notes only"));       // 2: the same values
  fx.AddCore(core("X", 11).Al(2e-6f).Weight(110));           // 3: other Al and weight than 1 and 2
  fx.AddCore(core("X", 14).Al(3e-6f));                       // 4: another vendor
  fx.AddCore(core("Y", 11));                                 // 5
  fx.AddCore(core("Y", 11).Dim('A', 1001).Material(11, 0, 8));  // 6: another A and material
  fx.AddCore(core("x", 11).Al(5e-6f));                       // 7: another part number
  fx.Write();
  EXPECT_EQ(CheckDatabaseDir(fx.Dir()),
            (std::vector<std::string>{
                "core.db1: record 3: field partNumberOffset: the part number X of Phillips is also record 1's, with "
                "other values (weight, Al)",
                "core.db1: record 3: field partNumberOffset: the part number X of Phillips is also record 2's, with "
                "other values (weight, Al)",
                "core.db1: record 6: field partNumberOffset: the part number Y of Phillips is also record 5's, with "
                "other values (material, A)"}));
}

// Copies of one part number with values that come and go again: each record
// is set against every earlier one of other values, in record order, and
// never against an earlier one of its own values.
TEST(CheckDatabaseDir, PairsOfOnePartNumberComeInRecordOrderWhenValuesRecur) {
  FixtureDb fx;
  auto core = [] { return CoreBuilder("Z").Material(11, 0, 3).Form(6).Al(1e-6f).Weight(100).Dim('A', 1000); };
  fx.AddCore(core());               // 1: values a
  fx.AddCore(core().Al(2e-6f));     // 2: values b
  fx.AddCore(core());               // 3: a again
  fx.AddCore(core().Weight(110));   // 4: values c
  fx.AddCore(core().Al(2e-6f));     // 5: b again
  fx.Write();
  auto pair = [](int r, int earlier, const char* values) {
    return "core.db1: record " + std::to_string(r) + ": field partNumberOffset: the part number Z of Phillips is also record " +
           std::to_string(earlier) + "'s, with other values (" + values + ")";
  };
  EXPECT_EQ(CheckDatabaseDir(fx.Dir()),
            (std::vector<std::string>{pair(2, 1, "Al"), pair(3, 2, "Al"), pair(4, 1, "weight"),
                                      pair(4, 2, "weight, Al"), pair(4, 3, "weight"), pair(5, 1, "Al"),
                                      pair(5, 3, "Al"), pair(5, 4, "weight, Al")}));
}

TEST(CorvaneDbCommand, CheckAndDumpRefuseADamagedCodesDb) {
  const fs::path tool = fs::path(CORVANE_BINARY_DIR) / "corvane-db";
  if (!fs::exists(tool)) GTEST_SKIP() << "corvane-db is not built in " << CORVANE_BINARY_DIR;
  FixtureDb fx;
  fx.contents.codeTables = Edited();
  fx.AddCore(CoreBuilder("T-89").Material(10, 2, 88));
  fx.Write();
  auto run = [&](const std::string& arguments) {
    const std::string command = tool.string() + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, out);
  };
  const std::string dir = fx.Dir().string();
  EXPECT_EQ(run("check " + dir).first, 0);
  const auto dumped = run("dump " + dir);
  EXPECT_EQ(dumped.first, 0);
  EXPECT_NE(dumped.second.find("material                Micrometals \"Arnold\", Powdered-Iron, -89"),
            std::string::npos);

  std::vector<uint8_t> bytes = fx.ReadRaw("codes.db");
  bytes[8] = 18;
  fx.WriteRaw("codes.db", bytes);
  const auto checked = run("check " + dir);
  EXPECT_EQ(checked.first, 1);
  EXPECT_EQ(checked.second,
            "codes.db: damaged: it holds 18 vendors, not 19; the program refuses to start with it\n1 problem\n");
  const auto refused = run("dump " + dir + " " + (fx.Dir() / "src").string());
  EXPECT_EQ(refused.first, 1);
  EXPECT_EQ(refused.second, dir + ": codes.db is damaged: it holds 18 vendors, not 19\n");
  EXPECT_FALSE(fs::exists(fx.Dir() / "src"));
}

}  // namespace
}  // namespace tools
