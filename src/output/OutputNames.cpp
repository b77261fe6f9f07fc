// The database files and the current folder, kept from the output.
#include "output/OutputNames.h"

#include <unistd.h>

#include <array>
#include <string_view>
#include <system_error>

#include "text/Text.h"

namespace output {

namespace {

constexpr std::array<std::string_view, 10> kDatabaseNames{
    "MATERIAL.DB1", "MATERIAL.DB2", "MATERIAL.DB3", "CORE.DB1", "CORE.DB2",
    "CORE.DB3",     "INDEX.DB",     "FIGURES.DB1",  "CODES.DB", "CORVANE.HLP"};

bool IsDatabaseName(const std::string& name) {
  const std::string upper = text::UpperCase(name);
  for (std::string_view n : kDatabaseNames)
    if (upper == n) return true;
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::filesystem::path FolderOrCurrent(const std::filesystem::path& folder) {
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::filesystem::path FollowLinks(std::filesystem::path path) {
  std::error_code ec;
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(path, ec); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}


bool IsDatabaseFile(const struct stat& st, const std::filesystem::path& dataFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOrCurrent(dataFolder), ec)) {
    if (!IsDatabaseName(entry.path().filename().string())) continue;
    struct stat dbst {};
    if (::stat(entry.path().c_str(), &dbst) == 0 && SameFile(st, dbst)) return true;
  }
  return false;
}

std::string DatabaseFileReason(const std::string& path, const std::filesystem::path& dataFolder) {
  const std::string refused = std::filesystem::path(path).filename().string() + " is a database file";
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return IsDatabaseFile(st, dataFolder) ? refused : std::string();
  // A file a write would create: a database file when it has a database
  // file's name in the data folder.
  const std::filesystem::path end = FollowLinks(path);
  if (!IsDatabaseName(end.filename().string())) return {};
  std::filesystem::path folder = end.parent_path();
  struct stat fst {}, dst {};
  if (::stat(FolderOrCurrent(folder).c_str(), &fst) == 0 &&
      ::stat(FolderOrCurrent(dataFolder).c_str(), &dst) == 0 && SameFile(fst, dst))
    return refused;
  return {};
}

std::string LeavesFolderReason(const std::filesystem::path& folder, const std::string& name) {
  if (name.find('/') != std::string::npos) return {};
  const std::filesystem::path here = FolderOrCurrent(folder);
  std::error_code ec;
  if (!std::filesystem::is_symlink(here / name, ec)) return {};
  const std::filesystem::path end = FollowLinks(here / name);
  struct stat fst {}, hst {};
  const std::filesystem::path endFolder = FolderOrCurrent(end.parent_path());
  if (::stat(endFolder.c_str(), &fst) == 0 && ::stat(here.c_str(), &hst) == 0 && SameFile(fst, hst))
    return {};
  return name + " leads out of the folder";
}

}  // namespace output
