// The layers keep to their includes. Every folder of src/ has its place in
// the map below (docs/ARCHITECTURE.md draws it): a folder may include its
// own headers and those of the folders beneath it, never one above or
// beside it, so no two folders include each other and there is no cycle.
// The virtual PC at the bottom is a pure model besides: no file of src/pc/
// reaches for a terminal, window or file-system library, so the model stays
// deterministic and every front-end sees the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(CORVANE_SOURCE_DIR) / "src";

// Each folder with the folders it stands on directly, from the bottom up:
// a folder names only folders listed before it. A folder may include
// everything it stands on, directly or through others.
const std::vector<std::pair<std::string, std::vector<std::string>>> kLayers = {
    {"pc", {}},
    {"frontends", {"pc"}},
    {"frontends/headless", {"frontends"}},
    {"frontends/terminal", {"frontends"}},
    {"frontends/window", {"frontends"}},
    {"db", {"pc"}},
    {"figures", {"pc"}},
    {"text", {}},
    {"catalogue", {"db", "text"}},
    {"output", {"catalogue"}},
    {"ui", {"frontends", "text"}},
    {"state", {"ui", "output"}},
    {"outputmenu", {"state"}},
    {"stats", {"state"}},
    {"sort", {"state"}},
    {"outlines", {"outputmenu", "figures"}},
    {"graphs", {"outputmenu"}},
    {"materials", {"graphs", "sort"}},
    {"corelist", {"materials", "outlines"}},
    {"cores", {"corelist", "stats"}},
    {"shell", {"cores"}},
    {"query", {"output"}},
    {"launcher", {"query"}},
    {"tools", {"db", "figures"}},
};

// What each folder may include: itself and everything beneath it.
std::map<std::string, std::set<std::string>> Reachable() {
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [folder, below] : kLayers) {
    std::set<std::string>& r = reach[folder];
    r.insert(folder);
    for (const auto& b : below) r.insert(reach[b].begin(), reach[b].end());
  }
  return reach;
}

// The folder of the map a path under src/ belongs to ("frontends/terminal"
// for src/frontends/terminal/Keys.cpp, "db" for src/db/Records.h); empty for
// a file directly in src/ (the program's main, which may include anything).
std::string FolderOf(const fs::path& relative) {
  const std::string first = relative.begin()->string();
  if (std::distance(relative.begin(), relative.end()) < 2) return "";
  if (first == "frontends" && std::distance(relative.begin(), relative.end()) > 2) {
    const std::string sub = std::next(relative.begin())->string();
    if (sub == "headless" || sub == "terminal" || sub == "window") return first + "/" + sub;
  }
  return first;
}

// The project headers a source text includes, as paths under src/: an
// include is taken from src/ ("db/Records.h" or <db/Records.h>) unless it is
// relative to the including file's folder and found there ("Keys.h",
// "../state/App.h"). Includes that are neither (the standard library, other
// libraries) are left out.
std::vector<fs::path> ProjectIncludes(const std::string& text, const fs::path& fileDir) {
  std::vector<fs::path> out;
  const std::regex include(R"(#\s*include\s*[<"]([^">]*)[">])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
    const fs::path named = (*it)[1].str();
    const fs::path local = (fileDir / named).lexically_normal();
    const bool relative = named.string().rfind(".", 0) == 0;
    if (relative || (fs::exists(kSrc / local) && !fs::exists(kSrc / named)))
      out.push_back(local);
    else if (std::distance(named.begin(), named.end()) > 1 && Reachable().count(FolderOf(named)))
      out.push_back(named.lexically_normal());
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every source and header under src/, as paths relative to it.
std::vector<fs::path> Sources() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
      out.push_back(fs::relative(entry.path(), kSrc));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Layers, EveryFolderStandsOnlyOnFoldersBelowIt) {
  std::set<std::string> seen;
  for (const auto& [folder, below] : kLayers) {
    for (const auto& b : below) EXPECT_TRUE(seen.count(b)) << folder << " stands on " << b << ", listed later";
    EXPECT_TRUE(seen.insert(folder).second) << folder << " is listed twice";
  }
}

TEST(Layers, EveryFolderOfTheSourcesHasItsPlace) {
  const auto reach = Reachable();
  std::set<std::string> folders;
  for (const auto& path : Sources())
    if (!FolderOf(path).empty()) folders.insert(FolderOf(path));
  for (const auto& f : folders) EXPECT_TRUE(reach.count(f)) << "src/" << f << " is not in the map of the layers";
  EXPECT_GT(folders.size(), 15u);
}

TEST(Layers, IncludesAreFoundInEveryForm) {
  const struct {
    const char* text;
    const char* dir;
    std::vector<fs::path> found;
  } cases[] = {
      {"#include \"db/Records.h\"\n", "shell", {"db/Records.h"}},
      {"#  include <state/App.h>\n", "shell", {"state/App.h"}},
      {"#include \"pc/Machine.h\"\n#include <string>\n#include <gtest/gtest.h>\n", "ui", {"pc/Machine.h"}},
      {"#include \"../state/App.h\"\n", "shell", {"state/App.h"}},
      {"#include \"../../db/Status.h\"\n", "frontends/terminal", {"db/Status.h"}},
      {"#include \"dbx/Other.h\"\n", "shell", {}},  // the folder must match whole
      {"#include \"Keys.h\"\n", "ui", {"ui/Keys.h"}},  // beside the including file
  };
  for (const auto& c : cases) EXPECT_EQ(ProjectIncludes(c.text, c.dir), c.found) << c.text;
}

TEST(Layers, NoFolderIncludesAFolderAboveOrBesideIt) {
  const auto reach = Reachable();
  int checked = 0;
  for (const auto& path : Sources()) {
    const std::string from = FolderOf(path);
    if (from.empty() || !reach.count(from)) continue;  // main.cpp; an unplaced folder fails above
    for (const auto& included : ProjectIncludes(ReadFile(kSrc / path), path.parent_path())) {
      const std::string to = FolderOf(included);
      EXPECT_TRUE(reach.at(from).count(to)) << "src/" << path.string() << " includes " << included.string()
                                            << ": " << from << " may not include " << to;
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}

TEST(Layers, PcSourcesIncludeNoTerminalWindowOrFileHeaders) {
  const std::regex banned(R"(#\s*include\s*[<"](n?curses|ncursesw/|term\.h|SDL|fstream|filesystem|cstdio|unistd\.h|fcntl\.h))");
  int files = 0;
  for (const auto& path : Sources()) {
    if (FolderOf(path) != "pc") continue;
    ++files;
    EXPECT_FALSE(std::regex_search(ReadFile(kSrc / path), banned)) << path;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
