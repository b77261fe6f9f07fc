// The query linked on its own: this program links corvane_query and the
// libraries it names, nothing of the screens or the front-ends, so a query
// that came to call into them would no longer link. Run with the query's
// arguments, it answers as `corvane query` does.
#include <iostream>
#include <string>
#include <vector>

#include "output/Sink.h"
#include "query/Query.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  output::StringSink out;
  std::string err;
  const int status = query::RunQuery(args, out, err);
  std::cout << out.Bytes();
  if (!err.empty()) std::cerr << err << "\n";
  return status;
}
