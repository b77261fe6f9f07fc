// The layers keep to their includes. The virtual PC is a pure model: no file
// of src/pc/ may reach for a terminal, window or file-system library, nor for
// any other folder of the project, so the model stays deterministic and every
// front-end sees the same machine. The front-ends know the PC and nothing of
// the program: no file of src/frontends/ includes a screen, the database or
// the tools. The core list screens include nothing of the selection screens
// that open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(CORVANE_SOURCE_DIR) / "src";

// The program's folders, named whether or not they exist yet, so a folder
// that comes later is banned from the start.
const std::vector<std::string> kProgramFolders = {
    "shell", "ui",       "db",   "materials", "graphs", "cores",
    "outlines", "corelist", "sort", "output",    "stats",  "tools"};

// The project folders an include may not name: the program's folders and
// every folder of src/ there is, less the allowed ones.
std::set<std::string> BannedFolders(const std::set<std::string>& allowed) {
  std::set<std::string> banned(kProgramFolders.begin(), kProgramFolders.end());
  for (const auto& entry : fs::directory_iterator(kSrc))
    if (entry.is_directory()) banned.insert(entry.path().filename().string());
  for (const auto& a : allowed) banned.erase(a);
  return banned;
}

// The includes of a source text that name one of the folders ("db/Records.h"
// or <db/Records.h>), in order.
std::vector<std::string> IncludesOf(const std::string& text, const std::set<std::string>& folders) {
  std::vector<std::string> out;
  const std::regex include(R"(#\s*include\s*[<"]([^">]*)[">])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
    const std::string path = (*it)[1];
    // A relative include climbs out of its folder to the same place: every
    // folder sits directly under src/, so "../state/App.h" is shell/.
    std::string from = path;
    while (from.rfind("../", 0) == 0 || from.rfind("./", 0) == 0) from.erase(0, from.find('/') + 1);
    const auto slash = from.find('/');
    if (slash != std::string::npos && folders.count(from.substr(0, slash))) out.push_back(path);
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every source and header under src/<folder>/, subfolders included.
std::vector<fs::path> SourcesUnder(const std::string& folder) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc / folder)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ModelIsolation, IncludesOfBannedFoldersAreFoundInEitherForm) {
  const std::set<std::string> folders = {"db", "shell"};
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"#include \"db/Records.h\"\n", {"db/Records.h"}},
      {"#  include <state/App.h>\n", {"state/App.h"}},
      {"#include \"pc/Machine.h\"\n#include \"db/Status.h\"\n#include \"state/App.h\"\n",
       {"db/Status.h", "state/App.h"}},
      {"#include \"pc/Machine.h\"\n#include <string>\n", {}},
      {"#include \"dbx/Other.h\"\n#include \"Records.h\"\n", {}},  // the folder must match whole
      {"#include \"../state/App.h\"\n#include \"../../db/Status.h\"\n#include \"./db/Records.h\"\n",
       {"../state/App.h", "../../db/Status.h", "./db/Records.h"}},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludesOf(c.text, folders), c.found) << c.text;
}

TEST(ModelIsolation, BannedFoldersAreEveryOtherProjectFolder) {
  const auto forPc = BannedFolders({"pc"});
  for (const char* f : {"frontends", "db", "shell", "ui", "tools", "graphs", "outlines"})
    EXPECT_TRUE(forPc.count(f)) << f;
  EXPECT_FALSE(forPc.count("pc"));
  const auto forFrontends = BannedFolders({"pc", "frontends"});
  EXPECT_FALSE(forFrontends.count("pc"));
  EXPECT_FALSE(forFrontends.count("frontends"));
  for (const auto& f : kProgramFolders) EXPECT_TRUE(forFrontends.count(f)) << f;
}

TEST(ModelIsolation, PcSourcesIncludeNoTerminalWindowOrFileHeaders) {
  const std::regex banned(R"(#\s*include\s*[<"](n?curses|ncursesw/|term\.h|SDL|fstream|filesystem|cstdio|unistd\.h|fcntl\.h|frontends/))");
  const auto files = SourcesUnder("pc");
  for (const auto& path : files) EXPECT_FALSE(std::regex_search(ReadFile(path), banned)) << path;
  EXPECT_GT(files.size(), 0u) << "no sources found in " << kSrc / "pc";
}

TEST(ModelIsolation, PcSourcesIncludeNoOtherProjectFolder) {
  const auto banned = BannedFolders({"pc"});
  const auto files = SourcesUnder("pc");
  for (const auto& path : files)
    EXPECT_EQ(IncludesOf(ReadFile(path), banned), std::vector<std::string>{}) << path;
  EXPECT_GT(files.size(), 0u);
}

TEST(ModelIsolation, FrontendSourcesIncludeNothingOfTheProgram) {
  const auto banned = BannedFolders({"pc", "frontends"});
  const auto files = SourcesUnder("frontends");
  for (const auto& path : files)
    EXPECT_EQ(IncludesOf(ReadFile(path), banned), std::vector<std::string>{}) << path;
  // The interface, the headless and the terminal front-end at least.
  EXPECT_GT(files.size(), 3u);
}

// The selection menu opens the list screens, never the other way round: the
// list screens include nothing of cores/, so the two folders do not include
// each other.
TEST(ModelIsolation, CoreListSourcesIncludeNothingOfTheSelectionScreens) {
  const auto files = SourcesUnder("corelist");
  for (const auto& path : files)
    EXPECT_EQ(IncludesOf(ReadFile(path), {"cores"}), std::vector<std::string>{}) << path;
  EXPECT_GT(files.size(), 3u);
}

}  // namespace
