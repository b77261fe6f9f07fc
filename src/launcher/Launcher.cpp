// corvane: the program users run. `corvane query ...` is answered here, by
// the query linked statically on its own layer, so that a query's start
// loads no library at all. Everything else (the full-screen catalogue, its
// options, --help and --version, the scripted mode) is the catalogue
// program corvane-screens beside this one, which this program becomes
// through exec: the same process, the same command line (argv[0] too, so
// its messages still name corvane) and the same environment.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "query/Query.h"

namespace {

constexpr const char* kScreensProgram = "corvane-screens";

// "corvane query ...": the query command, everything after "query".
int RunQueryCommand(int argc, char** argv) {
  return query::RunQueryOnStandardStreams(std::vector<std::string>(argv + 2, argv + argc));
}

// The folder this program was started from: that of /proc/self/exe, or of
// argv[0] where /proc cannot say ("" for the current folder).
std::string OwnFolder(const char* argv0) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Becomes the catalogue program; returns only when it could not be started.
int RunScreens(char** argv) {
  const std::string program = OwnFolder(argv[0]) + kScreensProgram;
  ::execv(program.c_str(), argv);
  const int cause = errno;
  std::fprintf(stderr, "corvane: the catalogue program could not be started: %s: %s\n", program.c_str(),
               std::strerror(cause));
  std::fprintf(stderr, "corvane: it is installed beside corvane, in the same folder\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "query") == 0) return RunQueryCommand(argc, argv);
  return RunScreens(argv);
}
