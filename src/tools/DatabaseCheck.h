// The checks of `corvane-db check`: what the program tests at start-up
// (the files exist, core.db1 and core.db2 hold whole records, the trailer
// mark) and everything the program trusts without testing: index columns
// equal to the core records, codes inside the tables, texts, dimension
// records, curves and notes inside their files, figure numbers inside the
// figure directory, figures inside their drawing area.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/Layout.h"
#include "tools/DatabaseImage.h"

namespace tools {

// The most records core.db1 may hold, the trailer included. The program
// refuses a longer core.db1 as damaged at start-up, with the same bound.
constexpr int kMaxCoreRecords = db::kMaxCoreRecords;

// Every problem of the image, one line each; empty when there is none.
std::vector<std::string> CheckDatabaseImage(const DatabaseImage& image);

// Loads `dir` and checks it; unreadable files are problems too.
std::vector<std::string> CheckDatabaseDir(const std::filesystem::path& dir);

}  // namespace tools
