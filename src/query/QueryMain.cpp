// corvane-query: the query command as a program of its own, taking the
// arguments `corvane query` takes after "query" and answering alike. It
// links the query and the catalogue under it alone, so its start loads no
// curses, libpng, cairo or SDL, only what answering a query uses.
#include <string>
#include <vector>

#include "query/Query.h"

int main(int argc, char** argv) {
  return query::RunQueryOnStandardStreams(std::vector<std::string>(argv + 1, argv + argc));
}
