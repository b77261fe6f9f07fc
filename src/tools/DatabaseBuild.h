// Writing a database so that a failure leaves nothing that looks finished:
// the files are written into a scratch folder beside the destination,
// checked, and only then moved into it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/Writer.h"

namespace tools {

// Writes `contents` (and a copy of `helpFile`, when given) into `dest`.
// False with the reasons in `errors` when anything could not be written or
// the written files fail the database checks.
bool InstallDatabase(const db::DatabaseContents& contents, const std::filesystem::path& helpFile,
                     const std::filesystem::path& dest, std::vector<std::string>& errors);

// `corvane-db build`: parses the sources in `src` and installs the result
// in `dest`; corvane.hlp in `src` is copied unchanged.
bool BuildDatabase(const std::filesystem::path& src, const std::filesystem::path& dest,
                   std::vector<std::string>& errors);

}  // namespace tools
