// corvane-db from end to end: the sample sources build into a coherent
// database, a dump builds back into the same bytes, check finds each kind of
// damage, a failed build leaves nothing behind, and the command line
// answers with the documented exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "db/CodeTables.h"
#include "db/Records.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/DatabaseDump.h"
#include "tools/DatabaseImage.h"
#include "tools/EffectiveParameters.h"
#include "tools/FigureAssembler.h"
#include "tools/Generator.h"
#include "tools/SourceParser.h"

#include "ToolTestSupport.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using namespace tooltest;

// ---------------------------------------------------------------- the sample

TEST(BuildDatabase, TurnsTheSampleSourcesIntoEightCoherentFiles) {
  TempDir tmp;
  const fs::path out = tmp / "db";
  BuildSample(out);
  for (const char* name : kDatabaseFiles) EXPECT_TRUE(fs::is_regular_file(out / name)) << name;

  const auto core1 = ReadBytes(out / "core.db1");
  ASSERT_EQ(core1.size() % db::kCoreRecordSize, 0u);
  const size_t coreCount = core1.size() / db::kCoreRecordSize - 1;
  EXPECT_GE(coreCount, 40u);
  EXPECT_EQ(core1[coreCount * db::kCoreRecordSize], 'T');
  EXPECT_EQ(ReadBytes(out / "index.db").size(), 4 * coreCount);
  EXPECT_EQ(ReadBytes(out / "core.db2").size() % db::kDimensionRecordSize, 0u);
  EXPECT_EQ(ReadBytes(out / "material.db1").size() % db::kMaterialRecordSize, 0u);
  const auto figures = ReadBytes(out / "FIGURES.db1");
  ASSERT_GE(figures.size(), 2u);
  EXPECT_GE(db::LoadInt16(figures.data()), 6);

  if (fs::exists(SampleSources() / "corvane.hlp")) {
    EXPECT_EQ(ReadBytes(out / "corvane.hlp"), ReadBytes(SampleSources() / "corvane.hlp"));
  }
  EXPECT_EQ(CheckDatabaseDir(out), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(tmp / ".db.building")) << "the scratch folder is cleaned up";
}

TEST(SampleSources, CoverTheCatalogueTheProgramIsTriedOn) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseSourceFolder(SampleSources(), contents, errors)) << Joined(errors);
  EXPECT_EQ(contents.dbDateText, "Sample 12-26");
  EXPECT_EQ(contents.dbRevisionText, "Rev 1.1");
  EXPECT_GE(contents.materials.size(), 65u);
  EXPECT_GE(contents.cores.size(), 500u);
  EXPECT_GE(contents.figures.size(), 6u);

  std::set<std::array<uint8_t, 3>> materials;
  for (const db::MaterialEntry& m : contents.materials)
    materials.insert({m.record.vendorCode, m.record.typeCode, m.record.nameIndex});
  std::set<int> forms, vendors;
  std::set<std::array<uint8_t, db::kDimensionRecordSize>> dimensionSets;
  int bigDimensions = 0, heavy = 0, alMinimum = 0, bobbins = 0, notes = 0, curves = 0;
  for (const db::CoreEntry& c : contents.cores) {
    const db::CoreRecord& r = c.record;
    EXPECT_TRUE(materials.count({r.matVendorCode, r.matTypeCode, r.matNameIndex}))
        << c.partNumber << " is made of a material the material file lacks";
    EXPECT_GE(r.figureNumber, 1) << c.partNumber;
    forms.insert(r.formCode);
    vendors.insert(r.matVendorCode);
    dimensionSets.insert(db::EncodeDimensions(c.dimensions));
    for (int16_t d : c.dimensions.dim) bigDimensions += d < 0;
    heavy += r.weight < 0;
    alMinimum += r.alTolerancePlus == 0 && r.alToleranceMinus == 255;
    bobbins += r.bobbinNumber > 0;
    notes += !c.notes.empty();
  }
  for (const db::MaterialEntry& m : contents.materials) curves += static_cast<int>(m.curves.size());
  EXPECT_GE(forms.size(), 15u);
  EXPECT_GE(vendors.size(), 7u);
  EXPECT_LT(dimensionSets.size(), contents.cores.size()) << "some cores share a dimension set";
  EXPECT_GT(bigDimensions, 0) << "a dimension over 32.767 mm is stored in 0.01 mm";
  EXPECT_GT(heavy, 0) << "a weight over 327.67 g is stored in 0.1 g";
  EXPECT_GT(alMinimum, 0);
  EXPECT_GT(bobbins, 0);
  EXPECT_GT(notes, 0);
  EXPECT_GE(curves, 2);

  // Curves for at least twenty materials, in at least six frame kinds.
  std::set<int> frames;
  int withCurves = 0;
  for (const db::MaterialEntry& m : contents.materials) {
    withCurves += !m.curves.empty();
    for (const auto& [number, c] : m.curves) frames.insert(c.frameKind);
  }
  EXPECT_GE(withCurves, 20);
  EXPECT_GE(frames.size(), 6u);
  // Every core has its effective parameters, Al, weight and a dimension; a
  // gapped one says so as the gap selection reads it.
  int gapped = 0, alTolerances = 0, dimensionTolerances = 0;
  for (const db::CoreEntry& c : contents.cores) {
    const db::CoreRecord& r = c.record;
    EXPECT_GT(r.pathLength, 0) << c.partNumber;
    EXPECT_GT(r.effectiveArea, 0) << c.partNumber;
    EXPECT_GT(r.effectiveVolume, 0) << c.partNumber;
    EXPECT_GT(r.inductanceFactor, 0) << c.partNumber;
    EXPECT_NE(r.weight, 0) << c.partNumber;
    EXPECT_NE(c.dimensions.dim[0], 0) << c.partNumber;
    gapped += c.notes.find("*G") != std::string::npos;
    alTolerances += r.alTolerancePlus != 0 || r.alToleranceMinus != 0;
    for (int k = 0; k < 8; ++k) dimensionTolerances += c.dimensions.tolPlus[k] || c.dimensions.tolMinus[k];
  }
  EXPECT_GE(gapped, 100);
  EXPECT_GE(alTolerances, 500);
  EXPECT_GE(dimensionTolerances, 1000);
}

// Dump in source form, parse it again and write it: the same bytes.
TEST(DumpSources, BuildBackIntoTheSameDatabase) {
  TempDir tmp;
  BuildSample(tmp / "a");
  std::vector<std::string> problems;
  const DatabaseImage image = LoadDatabaseImage(tmp / "a", problems);
  ASSERT_TRUE(problems.empty());
  const db::DatabaseContents decoded = DecodeDatabaseImage(image);
  db::CodeTables codes;
  db::LoadCodeTables(codes);

  db::DatabaseContents again;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseDatabaseSource(DumpDatabaseSource(decoded), "database", again, errors));
  ASSERT_TRUE(ParseMaterialSource(DumpMaterialSource(decoded, codes), "materials", codes,
                                  again.materials, errors))
      << Joined(errors);
  ASSERT_TRUE(AssembleFigures(DumpFigureSource(decoded), "figures", again.figures, errors))
      << Joined(errors);
  ASSERT_TRUE(ParseCoreSource(DumpCoreSource(decoded, codes), "cores", codes,
                              static_cast<int>(again.figures.size()), again.cores, errors))
      << Joined(errors);
  ASSERT_EQ(db::WriteDatabase(again, tmp / "b"), "");
  for (const char* name : kDatabaseFiles)
    EXPECT_EQ(ReadBytes(tmp / "b" / name), ReadBytes(tmp / "a" / name)) << name;
}

// dump DIR SRC writes the sources as files; building them gives every
// database file again, byte for byte, the help file included.
TEST(DumpToFolder, WritesSourcesThatBuildIntoTheSameFiles) {
  TempDir tmp;
  BuildSample(tmp / "a");
  std::vector<std::string> problems;
  const db::DatabaseContents decoded = DecodeDatabaseImage(LoadDatabaseImage(tmp / "a", problems));
  ASSERT_TRUE(problems.empty());
  fs::create_directories(tmp / "src");
  WriteText(tmp / "src" / "cores.txt", "an older file that is replaced");
  ASSERT_TRUE(DumpToFolder(decoded, tmp / "a" / "corvane.hlp", tmp / "src", problems))
      << Joined(problems);
  for (const char* name : {"database.txt", "materials.txt", "cores.txt", "figures.txt", "corvane.hlp"})
    EXPECT_TRUE(fs::is_regular_file(tmp / "src" / name)) << name;
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "b", errors)) << Joined(errors);
  for (const char* name : kDatabaseFiles)
    EXPECT_EQ(ReadBytes(tmp / "b" / name), ReadBytes(tmp / "a" / name)) << name;
  EXPECT_EQ(ReadBytes(tmp / "b" / "corvane.hlp"), ReadBytes(SampleSources() / "corvane.hlp"));
}

// Curves given out of their number order, and a curve longer than one
// points line, come back in the same place.
TEST(DumpToFolder, KeepsTheOrderOfTheCurvesInMaterialDb2) {
  TempDir tmp;
  fs::create_directories(tmp / "src");
  WriteText(tmp / "src" / "database.txt", "dbDateText D\ndbRevisionText R\n");
  WriteText(tmp / "src" / "cores.txt", "");
  std::string points;
  for (int t = -40; t <= 200; t += 20) points += " " + std::to_string(t) + " " + std::to_string(2000 + 10 * t);
  WriteText(tmp / "src" / "materials.txt",
            "material Phillips, MnZn Ferrite, 3C8\n  initialPermeability 2700\n"
            "  saturationFluxDensity 4400\n  curieTemperature 200\n"
            "  curve 8\n    frame 8\n    vertical 1 10000\n    horizontal 100 10000\n"
            "    family 25000: 500 3 1000 17\n    family 100000: 500 17 1000 95\n"
            "  curve 3\n    frame 3\n    vertical 0 5000\n    horizontal -50 250\n"
            "    points" + points + "\n");
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "a", errors)) << Joined(errors);
  std::vector<std::string> problems;
  const db::DatabaseContents decoded = DecodeDatabaseImage(LoadDatabaseImage(tmp / "a", problems));
  ASSERT_TRUE(DumpToFolder(decoded, {}, tmp / "dumped", problems)) << Joined(problems);
  ASSERT_TRUE(BuildDatabase(tmp / "dumped", tmp / "b", errors)) << Joined(errors);
  for (const char* name : kDatabaseFiles)
    EXPECT_EQ(ReadBytes(tmp / "b" / name), ReadBytes(tmp / "a" / name)) << name;
}

// A database not made by build: cores of forms with a formula whose lm, Ae
// and Ve are stored as 0 with their dimensions present (as import-mas leaves
// a shape it cannot compute), beside one that gives only Ae and one of a
// form without a formula. Build would compute the first two from their
// dimensions; their dump keeps them 0.
TEST(DumpToFolder, KeepsEffectiveParametersStoredAsNotGiven) {
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  uint8_t vendor = 0, type = 0, name = 0;
  ASSERT_EQ(FindMaterialCode(codes, "Phillips, MnZn Ferrite, 3C8", vendor, type, name), "");
  auto core = [&](const char* part, const char* form, std::initializer_list<int16_t> dims) {
    db::CoreEntry e;
    e.partNumber = part;
    e.record.matVendorCode = vendor;
    e.record.matTypeCode = type;
    e.record.matNameIndex = name;
    for (int f = 0; f < db::kFormCount; ++f)
      if (codes.FormName(f) == form) e.record.formCode = static_cast<uint8_t>(f);
    int k = 0;
    for (int16_t d : dims) e.dimensions.dim[k++] = d;
    return e;
  };
  db::DatabaseContents contents;
  contents.dbDateText = "Zeros";
  contents.dbRevisionText = "Rev 0";
  contents.cores.push_back(core("U-NONE", "CC/UU", {20800, 16000, 7500, 10500, 8300, 6250}));
  contents.cores.push_back(core("E-AMIN", "EE", {-4215, 21100, 15200, 15100, 30100, 11950}));
  contents.cores.back().record.minimumArea = 1800;  // Amin alone
  contents.cores.push_back(core("E-AE", "EE", {-4215, 21100, 15200, 15100, 30100, 11950}));
  contents.cores.back().record.effectiveArea = 1780;
  contents.cores.push_back(core("M-NONE", "Misc", {12000, 8000}));
  ASSERT_TRUE(ConstantsForForm("CC/UU", {20.8, 16, 7.5, 10.5, 8.3, 6.25, 0, 0}))
      << "the U core is one build would compute";

  TempDir tmp;
  ASSERT_EQ(db::WriteDatabase(contents, tmp / "a"), "");
  std::vector<std::string> problems;
  const db::DatabaseContents decoded = DecodeDatabaseImage(LoadDatabaseImage(tmp / "a", problems));
  ASSERT_TRUE(DumpToFolder(decoded, {}, tmp / "src", problems)) << Joined(problems);
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(tmp / "src", tmp / "b", errors)) << Joined(errors);
  for (const char* file : kDatabaseFiles)
    EXPECT_EQ(ReadBytes(tmp / "b" / file), ReadBytes(tmp / "a" / file)) << file;

  db::DatabaseContents again;
  ASSERT_TRUE(ParseSourceFolder(tmp / "src", again, errors)) << Joined(errors);
  ASSERT_EQ(again.cores.size(), 4u);
  for (const db::CoreEntry& c : again.cores) {
    EXPECT_EQ(c.record.pathLength, 0) << c.partNumber;
    EXPECT_EQ(c.record.effectiveVolume, 0) << c.partNumber;
  }
  EXPECT_EQ(again.cores[1].record.minimumArea, 1800);
  EXPECT_EQ(again.cores[2].record.effectiveArea, 1780);
}

TEST(DumpAll, HeadsEachPartWithItsSourceFile) {
  TempDir tmp;
  BuildSample(tmp / "db");
  std::vector<std::string> problems;
  const std::string text =
      DumpAll(DecodeDatabaseImage(LoadDatabaseImage(tmp / "db", problems)));
  const size_t database = text.find("# ---- database.txt\n");
  const size_t materials = text.find("# ---- materials.txt (");
  const size_t cores = text.find("# ---- cores.txt (");
  const size_t figures = text.find("# ---- figures.txt (");
  EXPECT_EQ(database, 0u);
  EXPECT_LT(database, materials);
  EXPECT_LT(materials, cores);
  EXPECT_LT(cores, figures);
  EXPECT_NE(figures, std::string::npos);
  EXPECT_NE(text.find("core E65/32/27-3C8\n"), std::string::npos);
  EXPECT_NE(text.find("  weight                  392\n"), std::string::npos);
  EXPECT_NE(text.find("  A                       65.15 +-2\n"), std::string::npos);
}

TEST(ToleranceTexts, ReadAsTheSourceWritesThem) {
  EXPECT_EQ(DimensionToleranceText(0, 0), "");
  EXPECT_EQ(DimensionToleranceText(255, 0), "max");
  EXPECT_EQ(DimensionToleranceText(255, 15), "max -1.5");
  EXPECT_EQ(DimensionToleranceText(0, 255), "min");
  EXPECT_EQ(DimensionToleranceText(10, 255), "min +1");
  EXPECT_EQ(DimensionToleranceText(20, 20), "+-2");
  EXPECT_EQ(DimensionToleranceText(20, 15), "+2 -1.5");
  EXPECT_EQ(AlToleranceText(0, 255), "min");
  EXPECT_EQ(AlToleranceText(25, 25), "+-25");
  EXPECT_EQ(AlToleranceText(30, 20), "+30 -20");
  EXPECT_EQ(AlToleranceText(0, 0), "");
}

// A dump that cannot write one of its files writes none: the sources in
// the folder stay as they were, and nothing is left beside them.
TEST(DumpToFolder, LeavesTheOldSourcesWholeWhenAWriteFails) {
  TempDir tmp;
  BuildSample(tmp / "db");
  std::vector<std::string> problems;
  const db::DatabaseContents decoded = DecodeDatabaseImage(LoadDatabaseImage(tmp / "db", problems));
  ASSERT_TRUE(problems.empty());
  const std::vector<std::string> names = {"database.txt", "materials.txt", "cores.txt", "figures.txt",
                                          "corvane.hlp"};
  // Each file in turn cannot be written: its new file's place is a folder.
  for (const std::string& blocked : names) {
    const fs::path src = tmp / ("src-" + blocked);
    fs::create_directories(src / ("." + blocked + ".new") / "inside");
    for (const std::string& name : names) WriteText(src / name, "old " + name);
    EXPECT_FALSE(DumpToFolder(decoded, tmp / "db" / "corvane.hlp", src, problems)) << blocked;
    ASSERT_EQ(problems.size(), 1u) << blocked;
    EXPECT_EQ(problems[0].rfind("Cannot write " + (src / ("." + blocked + ".new")).string() + ": ", 0), 0u)
        << problems[0];
    problems.clear();
    for (const std::string& name : names) {
      const std::vector<uint8_t> old = ReadBytes(src / name);
      EXPECT_EQ(std::string(old.begin(), old.end()), "old " + name) << name << ", " << blocked << " blocked";
    }
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(src)) entries += e.path().filename() != "." + blocked + ".new";
    EXPECT_EQ(entries, names.size()) << "only the old sources are left, " << blocked << " blocked";
  }
}

// Every command whose output cannot be written (here a full device) says so
// and fails, whatever it found.
TEST(CorvaneDbCommand, FailsWithAMessageWhenItsOutputCannotBeWritten) {
  if (!fs::exists(fs::path(CORVANE_BINARY_DIR) / "corvane-db") || !fs::exists("/dev/full"))
    GTEST_SKIP() << "needs corvane-db and /dev/full";
  TempDir tmp;
  BuildSample(tmp / "db");
  for (const std::string& arguments : {"dump " + (tmp / "db").string(), "check " + (tmp / "db").string(),
                                       std::string("--help")}) {
    const std::string command =
        std::string(CORVANE_BINARY_DIR) + "/corvane-db " + arguments + " 2>&1 >/dev/full";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << arguments;
    EXPECT_EQ(WEXITSTATUS(status), 1) << arguments;
    EXPECT_EQ(said, "corvane-db: the output could not be written: No space left on device\n") << arguments;
  }
}

// ---------------------------------------------------------------- failures

TEST(BuildDatabase, LeavesTheDestinationAloneWhenASourceLineIsBad) {
  TempDir tmp;
  const fs::path src = tmp / "src";
  fs::create_directories(src);
  WriteText(src / "database.txt", "dbDateText D\ndbRevisionText R\n");
  WriteText(src / "cores.txt", "core X\n  material Phillips, MnZn Ferrite, 3C8\n  form EE\n"
                               "  lm 9,7\n");
  std::vector<std::string> errors;
  EXPECT_FALSE(BuildDatabase(src, tmp / "new", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (src / "cores.txt").string() + ":4: field lm: \"9,7\" is not a number");
  EXPECT_FALSE(fs::exists(tmp / "new"));

  // A database already there keeps its files.
  fs::create_directories(tmp / "old");
  WriteText(tmp / "old" / "core.db1", "previous");
  errors.clear();
  EXPECT_FALSE(BuildDatabase(src, tmp / "old", errors));
  EXPECT_EQ(ReadBytes(tmp / "old" / "core.db1"), (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
  EXPECT_FALSE(fs::exists(tmp / "old" / "core.db2"));
}

TEST(BuildDatabase, NamesAMissingSourceFile) {
  TempDir tmp;
  WriteText(tmp / "database.txt", "dbDateText D\ndbRevisionText R\n");
  std::vector<std::string> errors;
  EXPECT_FALSE(BuildDatabase(tmp.path(), tmp / "out", errors));
  EXPECT_EQ(errors, std::vector<std::string>{(tmp / "cores.txt").string() + ": cannot be found"});
}

TEST(InstallDatabase, RefusesContentsTheFormatCannotHold) {
  TempDir tmp;
  db::DatabaseContents contents;
  contents.cores.resize(1);
  contents.cores[0].partNumber = std::string(256, 'x');
  std::vector<std::string> errors;
  EXPECT_FALSE(InstallDatabase(contents, {}, tmp / "out", errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_FALSE(fs::exists(tmp / "out"));
}

TEST(InstallDatabase, RefusesRecordsThatFailTheChecks) {
  TempDir tmp;
  db::DatabaseContents contents;
  contents.cores.resize(1);
  contents.cores[0].partNumber = "P";
  contents.cores[0].record.matVendorCode = 11;  // Phillips, MnZn Ferrite, 3C8
  contents.cores[0].record.matNameIndex = 3;
  contents.cores[0].record.formCode = 40;  // outside the form table
  std::vector<std::string> errors;
  EXPECT_FALSE(InstallDatabase(contents, {}, tmp / "out", errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "the built database fails a check: core.db1: record 1: field formCode: 40 is outside "
            "the form table (0-24)");
  EXPECT_FALSE(fs::exists(tmp / "out"));
}

// ---------------------------------------------------------------- generate

TEST(GenerateDatabase, GivesTheSameDatabaseForTheSameSeed) {
  const db::DatabaseContents a = GenerateDatabase(300, 7);
  const db::DatabaseContents b = GenerateDatabase(300, 7);
  const db::DatabaseContents c = GenerateDatabase(300, 8);
  ASSERT_EQ(a.cores.size(), 300u);
  bool sameAsOtherSeed = true;
  for (size_t i = 0; i < a.cores.size(); ++i) {
    EXPECT_EQ(a.cores[i].record, b.cores[i].record);
    EXPECT_EQ(a.cores[i].dimensions, b.cores[i].dimensions);
    sameAsOtherSeed = sameAsOtherSeed && a.cores[i].record == c.cores[i].record;
  }
  EXPECT_FALSE(sameAsOtherSeed);
}

TEST(GenerateDatabase, WritesADatabaseThatPassesTheChecks) {
  TempDir tmp;
  std::vector<std::string> errors;
  ASSERT_TRUE(InstallDatabase(GenerateDatabase(1000, 3), {}, tmp / "gen", errors))
      << Joined(errors);
  EXPECT_EQ(ReadBytes(tmp / "gen" / "core.db1").size(), 1001u * db::kCoreRecordSize);
  EXPECT_EQ(ReadBytes(tmp / "gen" / "core.db2").size(), 200u * db::kDimensionRecordSize)
      << "five cores share each dimension set";
  EXPECT_EQ(CheckDatabaseDir(tmp / "gen"), std::vector<std::string>{});
}

// ---------------------------------------------------------------- command line

// Runs the built corvane-db with `arguments`; the exit status and the text
// it printed on stdout and stderr together.
struct ToolRun {
  int status;
  std::string output;
};

ToolRun RunTool(const std::string& arguments) {
  const std::string command =
      std::string(CORVANE_BINARY_DIR) + "/corvane-db " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CorvaneDbCommand, AnswersWithTheDocumentedExitStatus) {
  if (!fs::exists(fs::path(CORVANE_BINARY_DIR) / "corvane-db"))
    GTEST_SKIP() << "corvane-db is not built in " << CORVANE_BINARY_DIR;
  TempDir tmp;
  EXPECT_EQ(RunTool("--help").status, 0);
  EXPECT_EQ(RunTool("").status, 2);
  EXPECT_EQ(RunTool("build only-one").status, 2);
  EXPECT_EQ(RunTool("frobnicate x").status, 2);
  EXPECT_EQ(RunTool("generate many " + (tmp / "g").string()).status, 2);

  const ToolRun build = RunTool("build " + SampleSources().string() + " " + (tmp / "db").string());
  EXPECT_EQ(build.status, 0) << build.output;
  const ToolRun check = RunTool("check " + (tmp / "db").string());
  EXPECT_EQ(check.status, 0) << check.output;
  db::DatabaseContents sample;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseSourceFolder(SampleSources(), sample, errors));
  EXPECT_NE(check.output.find(std::to_string(sample.cores.size()) + " cores, " +
                              std::to_string(sample.materials.size()) + " materials"),
            std::string::npos)
      << check.output;
  const ToolRun dump = RunTool("dump " + (tmp / "db").string());
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.output.find("core P-42515-EC\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(tmp / "dumped"));
  const ToolRun dumpTo = RunTool("dump " + (tmp / "db").string() + " " + (tmp / "dumped").string());
  EXPECT_EQ(dumpTo.status, 0) << dumpTo.output;
  EXPECT_EQ(dumpTo.output.find("core P-42515-EC"), std::string::npos) << "nothing dumped on stdout";
  const ToolRun rebuild =
      RunTool("build " + (tmp / "dumped").string() + " " + (tmp / "again").string());
  EXPECT_EQ(rebuild.status, 0) << rebuild.output;
  for (const char* name : kDatabaseFiles)
    EXPECT_EQ(ReadBytes(tmp / "again" / name), ReadBytes(tmp / "db" / name)) << name;
  EXPECT_EQ(RunTool("dump " + (tmp / "db").string() + " a b").status, 2);
  EXPECT_EQ(RunTool("import-mas only-one").status, 2);
  EXPECT_EQ(RunTool("import-mas a b c --list-skipped").status, 2);
  const ToolRun noMas = RunTool("import-mas " + (tmp / "no-such-folder").string() + " " +
                                (tmp / "mas").string());
  EXPECT_EQ(noMas.status, 1);
  EXPECT_NE(noMas.output.find("no-such-folder: not a directory"), std::string::npos) << noMas.output;
  EXPECT_FALSE(fs::exists(tmp / "mas"));

  fs::remove(tmp / "db" / "index.db");
  const ToolRun damaged = RunTool("check " + (tmp / "db").string());
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.output.find("index.db: missing"), std::string::npos) << damaged.output;

  fs::create_directories(tmp / "src");
  WriteText(tmp / "src" / "database.txt", "dbDateText D\ndbRevisionText R\n");
  WriteText(tmp / "src" / "cores.txt", "core X\n  material Phillips, MnZn Ferrite, 3C8\n  form EF\n");
  const ToolRun bad = RunTool("build " + (tmp / "src").string() + " " + (tmp / "out").string());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("cores.txt:3: field form: \"EF\" is not a form (known: Bobbin, "),
            std::string::npos)
      << bad.output;
  EXPECT_FALSE(fs::exists(tmp / "out"));

  const ToolRun gen = RunTool("generate 50 " + (tmp / "gen").string() + " 5");
  EXPECT_EQ(gen.status, 0) << gen.output;
  EXPECT_EQ(ReadBytes(tmp / "gen" / "index.db").size(), 200u);
}

}  // namespace
}  // namespace tools
