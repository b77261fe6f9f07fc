// corvane-query: the query command as a program of its own, which
// `corvane query ...` runs in its place with the arguments after "query". It
// links the query and the catalogue under it alone, so its start loads no
// curses, libpng, cairo or SDL, only what answering a query uses.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "output/Sink.h"
#include "query/Query.h"

namespace {

// Standard output as a sink for the query.
class StdoutSink : public output::Sink {
 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
    error = std::strerror(errno);
    return false;
  }
  bool DoClose(std::string& error) override {
    if (std::fflush(stdout) == 0) return true;
    error = std::strerror(errno);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  StdoutSink out;
  std::string err;
  const int status = query::RunQuery(args, out, err);
  std::fputs(err.c_str(), stderr);
  return status;
}
