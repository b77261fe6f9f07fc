// corvane-query: the query command as a program of its own, taking the
// arguments `corvane query` takes after "query" and answering alike. It
// links the query and the catalogue under it alone, so its start loads no
// curses, libpng, cairo or SDL, only what answering a query uses.
#include <cstdio>
#include <string>
#include <vector>

#include "output/Sink.h"
#include "query/Query.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  output::StdoutSink out;
  std::string err;
  const int status = query::RunQuery(args, out, err);
  std::fputs(err.c_str(), stderr);
  return status;
}
