// Whether a data or output file exists.
//
// Only ordinary files count: a directory of the same name is reported
// missing. Names are looked up exactly first and then without regard to case,
// so a database copied from a case-blind system ("Core.db1", "FIGURES.DB1")
// is still found.
#include "db/Status.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace db {

namespace {

bool IsOrdinaryFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

std::filesystem::path FindFile(const std::filesystem::path& dir, std::string_view name) {
  if (name.empty()) return {};
  const std::filesystem::path exact = dir / std::filesystem::path(name);
  if (IsOrdinaryFile(exact)) return exact;

  const std::string wanted = exact.filename().string();
  const std::filesystem::path parent = exact.parent_path().empty() ? "." : exact.parent_path();
  std::vector<std::filesystem::path> matches;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, wanted) && IsOrdinaryFile(it->path()))
      matches.push_back(exact.parent_path() / candidate);
  }
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

int FileExists(const std::filesystem::path& dir, std::string_view name) {
  return FindFile(dir, name).empty() ? kFileNotFound : kFileFound;
}

bool PrinterNotReady(const pc::Printer& printer, std::string_view device) {
  const int port = device == "LPT2:" ? 1 : device == "LPT3:" ? 2 : 0;
  const uint8_t status = printer.Status(port);
  const bool selected = (status & 0x10) != 0;
  const bool failing = (status & (0x01 | 0x08 | 0x20)) != 0;
  return !selected || failing;
}

}  // namespace db
