// The questions the program asks the operating system directly: whether a
// file exists and whether the printer is ready. (Which graphics the display
// can show is answered by the front-end.)
#pragma once

#include <filesystem>
#include <string_view>

#include "pc/Printer.h"

namespace db {

constexpr int kFileFound = 0;
constexpr int kFileNotFound = 2;

// 0 when an ordinary file of that name exists in `dir` (a directory of that
// name does not count), else 2. The name may carry a directory part of its own.
int FileExists(const std::filesystem::path& dir, std::string_view name);

// The ordinary file `name` in `dir`: the exact name when such a file exists,
// else the first (in byte order) whose name matches without regard to ASCII
// case, since the data files come from systems where case never mattered.
// Only the last component is matched loosely. An empty path when none.
std::filesystem::path FindFile(const std::filesystem::path& dir, std::string_view name);

// Whether the printer on `device` ("LPT1:", "LPT2:" or "LPT3:"; anything
// else counts as LPT1:) cannot take output: not selected, or reporting a
// time-out, an I/O error or no paper.
bool PrinterNotReady(const pc::Printer& printer, std::string_view device);

}  // namespace db
