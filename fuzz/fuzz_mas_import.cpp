// corvane-db import-mas on any NDJSON. The input is the three files of a MAS
// folder one after another, cut at the byte 0x1E (ASCII's record
// separator): core_materials.ndjson, core_shapes.ndjson, cores_stock.ndjson
// (a missing part is an empty file). Either the import refuses with a
// message (reading the files, or installing what it read: then nothing is
// written), or it installs a database that `corvane-db check` passes, and
// its report ends with the line counting the cores.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/MasImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kFiles[] = {"core_materials.ndjson", "core_shapes.ndjson", "cores_stock.ndjson"};
  const std::filesystem::path& scratch = fuzzsupport::ScratchDir();
  const std::filesystem::path mas = scratch / "mas";
  const std::filesystem::path dest = scratch / "db";
  std::filesystem::create_directories(mas);
  std::filesystem::remove_all(dest);

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : kFiles) {
    const size_t cut = rest.find('\x1e');
    fuzzsupport::WriteFile(mas / name, rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }

  tools::MasImport import;
  std::vector<std::string> errors;
  if (!tools::ImportMas(mas, import, errors)) {
    if (errors.empty()) fuzzsupport::Fail("the import refused the files without a message");
    return 0;
  }
  // What it read may still be refused as it is installed (a database that
  // fails the checks is never written): with a message, and nothing left.
  if (!tools::InstallDatabase(import.contents, {}, dest, errors)) {
    if (errors.empty()) fuzzsupport::Fail("the install refused the import without a message");
    if (std::filesystem::exists(dest)) fuzzsupport::Fail("a refused install left a database behind");
    return 0;
  }
  const std::vector<std::string> problems = tools::CheckDatabaseDir(dest);
  if (!problems.empty()) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    fuzzsupport::Fail("the imported database fails the check");
  }
  const std::string report = tools::MasImportReport(import, true);
  if (report.empty() || report.back() != '\n' || report.find("Imported ") == std::string::npos)
    fuzzsupport::Fail("the import's report does not end with the count of its cores");
  return 0;
}
