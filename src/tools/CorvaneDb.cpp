// corvane-db: builds the database files from their text sources, checks a
// database directory, prints one in source form, or generates a large one.
//
// Exit status: 0 done, 1 the sources or the database have problems (build
// prints them on stderr, check as its report on stdout), 2 the command line
// is wrong.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseCheck.h"
#include "tools/DatabaseDump.h"
#include "tools/DatabaseImage.h"
#include "tools/Generator.h"
#include "tools/MasImport.h"
#include "tools/SourceText.h"

namespace {

constexpr const char* kUsage =
    "Usage: corvane-db COMMAND ...\n"
    "\n"
    "  build SRC DEST          compile the text sources in SRC (database.txt,\n"
    "                          materials.txt, cores.txt, figures.txt and the\n"
    "                          code tables codes.txt, when there) into the\n"
    "                          database files in DEST; corvane.hlp is copied\n"
    "  check DIR               report every problem of the database in DIR\n"
    "  dump DIR [SRC]          print the database in DIR in source form, or write\n"
    "                          it as the source files into SRC (corvane.hlp is\n"
    "                          copied), which build back into the same files\n"
    "  import-mas MASDIR DEST [--list-skipped] [--help-file FILE]\n"
    "                          write the MAS data in MASDIR (core_materials,\n"
    "                          core_shapes and cores_stock .ndjson) as a\n"
    "                          database in DEST: the materials with their curves\n"
    "                          and code tables, the stocked cores; cores that\n"
    "                          cannot be stored are skipped and counted (each\n"
    "                          one listed with --list-skipped); FILE is copied\n"
    "                          as its corvane.hlp\n"
    "  generate COUNT DEST [SEED]\n"
    "                          write a made-up database of COUNT cores\n"
    "  --help                  show this text\n"
    "\n"
    "Exit status: 0 done, 1 the sources or the database have problems, 2 bad\n"
    "arguments.\n";

int Usage(const std::string& problem) {
  std::cerr << "corvane-db: " << problem << "\n\n" << kUsage;
  return 2;
}

// Messages quote names and lines of the inputs: their control bytes are
// shown escaped (tools::ShownText), never sent to the terminal.
int Report(const std::vector<std::string>& problems) {
  for (const std::string& p : problems) std::cerr << tools::ShownText(p) << "\n";
  return problems.empty() ? 0 : 1;
}

int Build(const std::string& src, const std::string& dest) {
  std::vector<std::string> errors;
  if (!tools::BuildDatabase(src, dest, errors)) {
    Report(errors);
    std::cerr << "corvane-db: nothing was built\n";
    return 1;
  }
  std::cout << "Built " << dest << "\n";
  return 0;
}

int Check(const std::string& dir) {
  const std::vector<std::string> problems = tools::CheckDatabaseDir(dir);
  if (!problems.empty()) {
    for (const std::string& p : problems) std::cout << tools::ShownText(p) << "\n";
    std::cout << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return 1;
  }
  std::vector<std::string> ignored;
  const tools::DatabaseImage image = tools::LoadDatabaseImage(dir, ignored);
  std::cout << dir << ": " << tools::ImageCoreCount(image) << " cores, "
            << tools::ImageMaterialCount(image) << " materials, "
            << tools::ImageDimensionCount(image) << " dimension records, "
            << tools::ImageFigureCount(image) << " figures: no problems\n";
  return 0;
}

int Dump(const std::string& dir, const std::string& src) {
  std::vector<std::string> problems;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return Report({dir + ": not a directory"});
  const tools::DatabaseImage image = tools::LoadDatabaseImage(dir, problems);
  if (!image.core1.present) problems.push_back(dir + ": there is no core.db1");
  // Its records would be named by the wrong tables.
  db::CodeTables codes;
  if (const std::string damaged = tools::ImageCodeTables(image, codes); !damaged.empty())
    problems.push_back(dir + ": codes.db is damaged: " + damaged);
  if (!problems.empty()) return Report(problems);
  const db::DatabaseContents contents = tools::DecodeDatabaseImage(image);
  if (src.empty()) {
    std::cout << tools::DumpAll(contents);
    return 0;
  }
  const std::filesystem::path help = tools::FindDatabaseFile(dir, db::kHelp);
  if (!tools::DumpToFolder(contents, help, src, problems)) return Report(problems);
  std::cout << "Wrote the sources of " << dir << " into " << src << "\n";
  return 0;
}

int ImportMasData(const std::string& masDir, const std::string& dest, bool listSkipped,
                  const std::string& helpFile) {
  std::vector<std::string> errors;
  std::error_code ec;
  if (!std::filesystem::is_directory(masDir, ec)) return Report({masDir + ": not a directory"});
  if (!helpFile.empty() && !std::filesystem::is_regular_file(helpFile, ec))
    return Report({helpFile + ": not a file"});
  tools::MasImport import;
  if (!tools::ImportMas(masDir, import, errors)) return Report(errors);
  if (!tools::InstallDatabase(import.contents, helpFile, dest, errors)) return Report(errors);
  std::cout << tools::MasImportReport(import, listSkipped);
  return 0;
}

int Generate(const std::string& countText, const std::string& dest, const std::string& seedText) {
  const auto count = tools::ParseWhole(countText, 0, tools::kMaxGeneratedCores);
  if (!count)
    return Usage("COUNT must be a number of cores from 0 to " +
                 std::to_string(tools::kMaxGeneratedCores));
  const auto seed = seedText.empty() ? std::optional<long>(1)
                                     : tools::ParseWhole(seedText, 0, 999999999);
  if (!seed) return Usage("SEED must be a number from 0 to 999999999");
  std::vector<std::string> errors;
  const db::DatabaseContents contents =
      tools::GenerateDatabase(static_cast<int>(*count), static_cast<uint32_t>(*seed));
  if (!tools::InstallDatabase(contents, {}, dest, errors)) return Report(errors);
  std::cout << "Generated " << *count << " cores in " << dest << "\n";
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  const size_t operands = args.size() - 1;
  if (command == "build") {
    if (operands != 2) return Usage("build needs SRC and DEST");
    return Build(args[1], args[2]);
  }
  if (command == "check") {
    if (operands != 1) return Usage("check needs DIR");
    return Check(args[1]);
  }
  if (command == "dump") {
    if (operands != 1 && operands != 2) return Usage("dump needs DIR and may take SRC");
    return Dump(args[1], operands == 2 ? args[2] : "");
  }
  if (command == "import-mas") {
    std::vector<std::string> rest;
    bool listSkipped = false;
    std::string helpFile;
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--list-skipped") {
        listSkipped = true;
      } else if (args[i] == "--help-file") {
        if (++i == args.size()) return Usage("--help-file needs a FILE");
        helpFile = args[i];
      } else {
        rest.push_back(args[i]);
      }
    }
    if (rest.size() != 2) return Usage("import-mas needs MASDIR and DEST");
    return ImportMasData(rest[0], rest[1], listSkipped, helpFile);
  }
  if (command == "generate") {
    if (operands != 2 && operands != 3) return Usage("generate needs COUNT and DEST");
    return Generate(args[1], args[2], operands == 3 ? args[3] : "");
  }
  return Usage("unknown command \"" + command + "\"");
}

}  // namespace

// The command's status, unless its output could not all be written (a full
// disk, a closed pipe): then a message and status 1, since a report or a
// dump that did not arrive is a failure whatever the command found.
int main(int argc, char** argv) {
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
  // A write that failed while the command ran (a long dump) left its cause
  // in errno; the last flush then writes nothing and sets none.
  const int failedEarlier = std::cout.good() ? 0 : errno;
  errno = 0;
  std::cout.flush();
  const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return status;
  const int cause = errno ? errno : failedEarlier;
  std::cerr << "corvane-db: the output could not be written" << (cause ? ": " : "")
            << (cause ? std::strerror(cause) : "") << "\n";
  return status == 0 ? 1 : status;
}
