// Which names an output may write. The database files are never written,
// whatever a name resolves to: a symbolic link, a hard link or a name with
// another case that lands on one of them is refused. And a plain name (no
// folder part) means a file in the folder it is given in: a symbolic link
// there that leads out of that folder is refused, never followed silently.
// A name with a folder part ("../out.txt", "/tmp/out.txt") is the user's
// choice of another folder and is taken as given.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace output {

// Empty when `path` may be written; otherwise why not, for the failure box:
// `path` (followed through symbolic links, existing or not) is one of the
// database files of `dataFolder` (material.db1-3, core.db1-3, index.db,
// FIGURES.db1, codes.db, corvane.hlp, in any case). An empty `dataFolder`
// is the current folder.
std::string DatabaseFileReason(const std::string& path, const std::filesystem::path& dataFolder);

// The same test for a file already open: whether `st` (its fstat) is one of
// the database files of `dataFolder`.
bool IsDatabaseFile(const struct stat& st, const std::filesystem::path& dataFolder);

// Follows symbolic links from `path` to where they end, existing or not
// (a link to a missing file names the file a write would create). Gives up
// after 40 links, as the system does.
std::filesystem::path FollowLinks(std::filesystem::path path);

// Empty when the output name `name`, in `folder`, stays in it; otherwise why
// not: a name without a folder part that is a symbolic link leading out of
// `folder`. Names with a folder part are not looked at.
std::string LeavesFolderReason(const std::filesystem::path& folder, const std::string& name);

}  // namespace output
