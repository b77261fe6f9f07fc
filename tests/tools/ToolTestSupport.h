// What the corvane-db tests share: a folder of their own, the sample
// sources, and whole files read and written.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/DatabaseBuild.h"

namespace tools {
namespace tooltest {

namespace fs = std::filesystem;

inline const char* const kDatabaseFiles[] = {"material.db1", "material.db2", "material.db3", "core.db1",
                                      "core.db2",     "core.db3",     "index.db",     "FIGURES.db1"};

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("corvane-tools-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline fs::path SampleSources() { return fs::path(CORVANE_SOURCE_DIR) / "data"; }

inline std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Builds the sample sources into `dir`; fails the test on any error.
inline void BuildSample(const fs::path& dir) {
  std::vector<std::string> errors;
  ASSERT_TRUE(BuildDatabase(SampleSources(), dir, errors)) << Joined(errors);
}


}  // namespace tooltest
}  // namespace tools
