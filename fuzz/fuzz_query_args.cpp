// The query's command line on any arguments, one a line of the input (the
// mode first, as after "query"), run on the sample database built once into
// the scratch folder. An argument naming the data folder is pointed at that
// database, so no input reads another folder. The answer is 0, 1 or 2 and
// nothing else (a signal or an abort is the sanitizers' crash); a usage
// error (2) says why in one line or more, each ending the line; the output
// goes to memory, and a query that found something (0) wrote it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "output/Sink.h"
#include "query/Query.h"
#include "tools/DatabaseBuild.h"

namespace {

const std::filesystem::path& SampleDatabase() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path db = fuzzsupport::ScratchDir() / "db";
    std::vector<std::string> errors;
    if (!tools::BuildDatabase(std::filesystem::path(CORVANE_SOURCE_DIR) / "data", db, errors)) {
      for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      fuzzsupport::Fail("the sample database cannot be built");
    }
    return db;
  }();
  return dir;
}

std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> args;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    args.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const std::string data = "--data=" + SampleDatabase().string();
  for (std::string& a : args)
    if (a.rfind("--data", 0) == 0) a = data;
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a command line, not a file
  const std::vector<std::string> args = Arguments(std::string_view(reinterpret_cast<const char*>(data), size));
  output::StringSink out;
  std::string err;
  const int status = query::RunQuery(args, out, err);
  if (status < 0 || status > 2) fuzzsupport::Fail("the query answered neither 0, 1 nor 2");
  if (status == 2 && err.empty()) fuzzsupport::Fail("a refused query said nothing");
  if (!err.empty() && err.back() != '\n') fuzzsupport::Fail("a message of the query does not end its line");
  if (status == 0 && out.Bytes().empty()) fuzzsupport::Fail("a query that found something wrote nothing");
  return 0;
}
