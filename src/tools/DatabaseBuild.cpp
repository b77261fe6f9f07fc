// Building and installing a database.
#include "tools/DatabaseBuild.h"

#include "db/CodeFile.h"
#include "db/Database.h"
#include "db/Status.h"
#include "tools/DatabaseCheck.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

// The destination without a trailing separator, so that its parent and name
// are the folder's own.
std::filesystem::path Normal(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path a = std::filesystem::absolute(p, ec);
  if (ec) a = p;
  a = a.lexically_normal();
  if (a.filename().empty() && a.has_parent_path() && a != a.root_path()) a = a.parent_path();
  return a;
}

}  // namespace

bool InstallDatabase(const db::DatabaseContents& contents, const std::filesystem::path& helpFile,
                     const std::filesystem::path& destination, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  const fs::path dest = Normal(destination);
  const fs::path scratch = dest.parent_path() / ("." + dest.filename().string() + ".building");
  std::error_code ec;
  fs::remove_all(scratch, ec);
  auto fail = [&](const std::string& why) {
    errors.push_back(why);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return false;
  };

  const std::string written = db::WriteDatabase(contents, scratch);
  if (!written.empty()) return fail(written);
  std::vector<std::string> names = {db::kMaterial1, db::kMaterial2, db::kMaterial3, db::kCore1,
                                    db::kCore2,     db::kCore3,     db::kIndex,     db::kFigures};
  if (contents.codeTables) names.push_back(db::kCodes);
  if (!helpFile.empty()) {
    fs::copy_file(helpFile, scratch / db::kHelp, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail("Cannot copy " + helpFile.string() + ": " + ec.message());
    names.push_back(db::kHelp);
  }
  // What the writer produced must pass the same checks as any database.
  const std::vector<std::string> problems = CheckDatabaseDir(scratch);
  if (!problems.empty()) {
    for (const std::string& p : problems) errors.push_back("the built database fails a check: " + p);
    return fail("Nothing was written to " + dest.string());
  }
  fs::create_directories(dest, ec);
  if (ec) return fail("Cannot create the directory " + dest.string() + ": " + ec.message());
  // A codes.db of an earlier database would name the new records by its
  // tables.
  if (!contents.codeTables) {
    const fs::path stale = db::FindFile(dest, db::kCodes);
    if (!stale.empty()) fs::remove(stale, ec);
    if (ec) return fail("Cannot remove " + stale.string() + ": " + ec.message());
  }
  for (const std::string& name : names) {
    fs::rename(scratch / name, dest / name, ec);
    if (ec) return fail("Cannot move " + name + " into " + dest.string() + ": " + ec.message());
  }
  fs::remove_all(scratch, ec);
  return true;
}

bool BuildDatabase(const std::filesystem::path& src, const std::filesystem::path& dest,
                   std::vector<std::string>& errors) {
  std::error_code ec;
  if (!std::filesystem::is_directory(src, ec)) {
    errors.push_back(src.string() + ": not a directory");
    return false;
  }
  db::DatabaseContents contents;
  if (!ParseSourceFolder(src, contents, errors)) return false;
  std::filesystem::path help = src / db::kHelp;
  if (!std::filesystem::is_regular_file(help, ec)) help.clear();
  return InstallDatabase(contents, help, dest, errors);
}

}  // namespace tools
