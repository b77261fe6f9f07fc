// No output writes the database, whatever the name given resolves to: an
// output file or a printer file that is (through a link, another case or a
// hard link) one of the data folder's database files is refused with the
// failure box and the file is left byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OutputMenuFixture.h"
#include "OutputTestSupport.h"
#include "output/OutputNames.h"

namespace {

namespace fs = std::filesystem;
using output_test::Output;
using output_test::Quoted;
using output_test::ReadFile;

TEST(DatabaseProtection, NamesThatResolveToADatabaseFileAreRefused) {
  testsupport::FixtureDb data;
  data.WriteRaw("core.db1", std::string_view("CORE"));
  data.WriteRaw("FIGURES.db1", std::string_view("FIG"));
  data.WriteRaw("notes.txt", std::string_view("N"));
  const fs::path d = data.Dir();
  fs::create_symlink(d / "core.db1", d / "X.TXT");
  fs::create_symlink("core.db1", d / "REL.TXT");
  fs::create_symlink(d / "REL.TXT", d / "TWICE.TXT");
  fs::create_symlink(d / "codes.db", d / "DANGLING.TXT");  // a write would create codes.db
  fs::create_hard_link(d / "FIGURES.db1", d / "HARD.TXT");
  const struct {
    fs::path path;
    bool refused;
  } cases[] = {
      {d / "core.db1", true},     {d / "CORE.DB1", true},      {d / "X.TXT", true},
      {d / "REL.TXT", true},      {d / "TWICE.TXT", true},     {d / "DANGLING.TXT", true},
      {d / "HARD.TXT", true},     {d / "material.db2", true},  {d / "." / "index.db", true},
      {d / "notes.txt", false},   {d / "new.txt", false},      {d / "core.db1.txt", false},
      {"/tmp/core.db1", false},
  };
  for (const auto& c : cases) {
    const std::string why = output::DatabaseFileReason(c.path.string(), d);
    EXPECT_EQ(!why.empty(), c.refused) << c.path << ": " << why;
    if (c.refused) {
      EXPECT_NE(why.find("is a database file"), std::string::npos) << why;
    }
  }
  std::string error;
  EXPECT_EQ(output::OpenFileSink((d / "X.TXT").string(), output::FileMode::kAppend, &error, d), nullptr);
  EXPECT_EQ(error, "X.TXT is a database file");
  EXPECT_EQ(ReadFile(d / "core.db1"), "CORE");
}

// A plain name is a file of the output folder: a link there that leads out
// of it is refused; a link that stays in it, and a name with a folder part,
// are taken.
TEST(DatabaseProtection, APlainNameThatLinksOutOfTheFolderIsRefused) {
  testsupport::FixtureDb here, elsewhere;
  fs::create_symlink(elsewhere.Dir() / "OUT.TXT", here.Dir() / "AWAY.TXT");
  fs::create_symlink("IN.TXT", here.Dir() / "NEAR.TXT");
  EXPECT_EQ(output::LeavesFolderReason(here.Dir(), "AWAY.TXT"), "AWAY.TXT leads out of the folder");
  EXPECT_EQ(output::LeavesFolderReason(here.Dir(), "NEAR.TXT"), "");
  EXPECT_EQ(output::LeavesFolderReason(here.Dir(), "NEW.TXT"), "");
  EXPECT_EQ(output::LeavesFolderReason(here.Dir(), "../AWAY.TXT"), "");
}

// The user's own way in: X.TXT in the data folder links to core.db1; typing
// x.txt and answering O (or A) must not touch it.
TEST(DatabaseProtection, ALinkToCoreDb1NamedAsTheOutputFileLeavesTheDatabaseUnchanged) {
  for (const char* answer : {"O", "A"}) {
    Output f(3);
    const fs::path data = f.App().db.dir;
    const std::string before = ReadFile(data / "core.db1");
    f.App().output.fileBase = data;
    fs::create_symlink(data / "core.db1", data / "X.TXT");
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted("x.txt"), "Enter", answer, "Space"}))
        << answer;
    EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written") << answer;
    EXPECT_EQ(f.h.Text(12, 21, 24), "X.TXT is a database file") << answer;
    EXPECT_EQ(ReadFile(data / "core.db1"), before) << answer;
  }
}

// The same link from another output folder leads out of it.
TEST(DatabaseProtection, ALinkToTheDatabaseFromTheOutputFolderIsRefused) {
  Output f(3);
  const fs::path data = f.App().db.dir;
  const std::string before = ReadFile(data / "core.db1");
  fs::create_symlink(data / "core.db1", f.File("X.TXT"));
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted("x.txt"), "Enter", "Space"}));
  EXPECT_EQ(f.h.Text(12, 21, 29), "X.TXT leads out of the folder");
  EXPECT_EQ(ReadFile(data / "core.db1"), before);
}

// --lpt1=core.db1 (or CORVANE_LPT1, which sets the same) and pdf:core.db1:
// the job is refused when it opens its printer, with the failure box.
TEST(DatabaseProtection, APrinterFileThatIsADatabaseFileIsRefusedWhenTheJobOpensIt) {
  for (const std::string setting : {"core.db1", "CORE.DB1", "pdf:core.db1", "pdf:codes.db"}) {
    Output f(3);
    const fs::path data = f.App().db.dir;
    const std::string before = ReadFile(data / "core.db1");
    const bool pdf = setting.rfind("pdf:", 0) == 0;
    f.App().output.printers.dest[0] =
        pdf ? "pdf:" + (data / setting.substr(4)).string() : (data / setting).string();
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"1", "Space"})) << setting;
    EXPECT_EQ(f.h.Text(11, 21, 25), "The printer output failed") << setting;
    EXPECT_NE(f.h.Text(12, 21, 40).find("is a database file"), std::string::npos) << setting;
    EXPECT_EQ(ReadFile(data / "core.db1"), before) << setting;
    EXPECT_FALSE(fs::exists(data / "codes.db")) << setting;
  }
}

}  // namespace
