// File existence and the case-blind lookup of data file names.
#include "db/Status.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

TEST(FileExists, FindsAnOrdinaryFile) {
  testsupport::FixtureDb fx;
  fx.WriteRaw("core.db1", std::string_view("x"));
  EXPECT_EQ(FileExists(fx.Dir(), "core.db1"), kFileFound);
  EXPECT_EQ(FileExists(fx.Dir(), "core.db2"), kFileNotFound);
  EXPECT_EQ(FileExists(fx.Dir(), ""), kFileNotFound);
}

TEST(FileExists, ADirectoryOfThatNameIsMissing) {
  testsupport::FixtureDb fx;
  std::filesystem::create_directory(fx.Path("index.db"));
  EXPECT_EQ(FileExists(fx.Dir(), "index.db"), kFileNotFound);
  std::filesystem::create_directory(fx.Path("HELP"));
  EXPECT_EQ(FileExists(fx.Dir(), "help"), kFileNotFound);
}

TEST(FileExists, MatchesWithoutRegardToCase) {
  testsupport::FixtureDb fx;
  fx.WriteRaw("Core.DB1", std::string_view("x"));
  EXPECT_EQ(FileExists(fx.Dir(), "core.db1"), kFileFound);
  EXPECT_EQ(FileExists(fx.Dir(), "CORE.DB1"), kFileFound);
  EXPECT_EQ(FileExists(fx.Dir(), "core.db"), kFileNotFound);
}

TEST(FileExists, TakesADirectoryPartInTheName) {
  testsupport::FixtureDb fx;
  std::filesystem::create_directory(fx.Path("out"));
  fx.WriteRaw("out/list.txt", std::string_view("x"));
  EXPECT_EQ(FileExists(fx.Dir(), "out/list.txt"), kFileFound);
  EXPECT_EQ(FileExists(fx.Dir(), "out/LIST.TXT"), kFileFound);
  EXPECT_EQ(FileExists(fx.Dir(), "out/other.txt"), kFileNotFound);
  EXPECT_EQ(FileExists("/nonexistent-dir-for-corvane", "x"), kFileNotFound);
  EXPECT_EQ(FileExists(fx.Dir(), fx.Path("out/list.txt").string()), kFileFound);  // absolute
}

TEST(DataPath, PrefersTheExactNameThenAnyCase) {
  testsupport::FixtureDb fx;
  Database d;
  d.dir = fx.Dir();
  EXPECT_EQ(DataPath(d, "FIGURES.db1"), fx.Path("FIGURES.db1"));  // none: the name as asked

  fx.WriteRaw("figures.DB1", std::string_view("lower"));
  EXPECT_EQ(DataPath(d, "FIGURES.db1"), fx.Path("figures.DB1"));

  fx.WriteRaw("FIGURES.db1", std::string_view("exact"));
  EXPECT_EQ(DataPath(d, "FIGURES.db1"), fx.Path("FIGURES.db1"));
}

TEST(DataPath, SkipsADirectoryForAFileOfAnotherCase) {
  testsupport::FixtureDb fx;
  std::filesystem::create_directory(fx.Path("core.db3"));
  fx.WriteRaw("CORE.DB3", std::string_view("text"));
  Database d;
  d.dir = fx.Dir();
  EXPECT_EQ(DataPath(d, "core.db3"), fx.Path("CORE.DB3"));
  EXPECT_EQ(FileExists(fx.Dir(), "core.db3"), kFileFound);
}

}  // namespace
}  // namespace db
