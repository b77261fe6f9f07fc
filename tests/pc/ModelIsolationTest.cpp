// The virtual PC is a pure model: no file of src/pc/ may reach for a
// terminal, window or file-system library, so the model stays deterministic
// and every front-end sees the same machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(ModelIsolation, PcSourcesIncludeNoTerminalWindowOrFileHeaders) {
  const std::filesystem::path dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "src" / "pc";
  const std::regex banned(R"(#\s*include\s*[<"](n?curses|ncursesw/|term\.h|SDL|fstream|filesystem|cstdio|unistd\.h|fcntl\.h|frontends/))");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    ++files;
    EXPECT_FALSE(std::regex_search(ss.str(), banned)) << entry.path();
  }
  EXPECT_GT(files, 0) << "no sources found in " << dir;
}

}  // namespace
