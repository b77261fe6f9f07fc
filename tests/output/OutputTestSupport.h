// Shared pieces of the output tests: a sink that fails after a given
// number of bytes, the lines of a job's bytes, and a comma-delimited reader
// as a spreadsheet reads RFC 4180.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FixtureDb.h"

#include "output/Sink.h"

namespace output_test {

// Takes `room` bytes, then fails every write ("disk full").
class FailingSink : public output::Sink {
 public:
  explicit FailingSink(size_t room) : room_(room) {}
  const std::string& Bytes() const { return bytes_; }

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override {
    if (bytes.size() > room_) {
      bytes_.append(bytes.substr(0, room_));
      room_ = 0;
      error = "No space left on device";
      return false;
    }
    room_ -= bytes.size();
    bytes_.append(bytes);
    return true;
  }
  bool DoClose(std::string&) override { return true; }

 private:
  size_t room_;
  std::string bytes_;
};

// The lines of `bytes`, split at CR LF (a last part without one included
// when not empty).
inline std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string_view::npos) {
      if (start < bytes.size()) out.emplace_back(bytes.substr(start));
      return out;
    }
    out.emplace_back(bytes.substr(start, end - start));
    start = end + 2;
  }
}

// The fields of one comma-delimited record as RFC 4180 reads it.
inline std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stand-in lp first on PATH: it records its arguments and its input, and
// ends with the status LP_EXIT asks for; with LP_CLOSE set it ends at once,
// reading nothing, after recording its arguments. LP_HANG makes an lp that
// never ends and does not heed SIGTERM: "before" reading its input,
// "after" reading all of it. PATH is restored afterwards.
struct StandInLp {
  testsupport::FixtureDb dir;
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  StandInLp() {
    const std::filesystem::path script = dir.Dir() / "lp";
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$@\" > \"$LP_RECORD/args\"\n"
                             "[ -z \"$LP_CLOSE\" ] || exit 0\n"
                             "hang() { trap '' TERM; while :; do sleep 0.1; done; }\n"
                             "[ \"$LP_HANG\" != before ] || hang\n"
                             // as CUPS's lp refusing a queue: its message, then a failure
                             "[ -z \"$LP_ERROR\" ] || { echo \"$LP_ERROR\" >&2; exit 1; }\n"
                             "cat > \"$LP_RECORD/input\"\n"
                             // as CUPS's lp: no input is no job, and a failure
                             "[ -s \"$LP_RECORD/input\" ] || exit 1\n"
                             "[ \"$LP_HANG\" != after ] || hang\n"
                             "exit ${LP_EXIT:-0}\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("PATH", (dir.Dir().string() + ":" + oldPath).c_str(), 1);
    setenv("LP_RECORD", dir.Dir().string().c_str(), 1);
  }
  ~StandInLp() {
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("LP_RECORD");
    unsetenv("LP_EXIT");
    unsetenv("LP_CLOSE");
    unsetenv("LP_ERROR");
    unsetenv("LP_HANG");
    unsetenv("CORVANE_LP_TIMEOUT");
  }
  std::string Args() { return ReadFile(dir.Dir() / "args"); }
  std::string Input() { return ReadFile(dir.Dir() / "input"); }
};

}  // namespace output_test
