// The bounds of every bounded option of corvane query, on the sample
// database: each bound itself is taken and the value one step past it is
// refused as a usage error naming the option and the value. The ranges'
// steps are those of their editors' masks; the tolerance's are the match
// dialogue's 1 to 20 percent; the figure and the record run from 1 to the
// last there is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/Layout.h"
#include "output/Sink.h"
#include "query/Query.h"
#include "tools/DatabaseBuild.h"
#include "tools/DatabaseImage.h"

namespace {

namespace fs = std::filesystem;

// The sample built once for the suite, removed after it.
class QueryBounds : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("corvane-query-bounds-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    std::vector<std::string> errors;
    built_ = tools::BuildDatabase(fs::path(CORVANE_SOURCE_DIR) / "data", *dir_, errors);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }

  struct Answer {
    int status;
    std::string err;
  };
  static Answer Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.begin() + 1, {"--data", dir_->string(), "--count"});
    output::StringSink out;
    Answer a{};
    a.status = query::RunQuery(all, out, a.err);
    return a;
  }

  static fs::path* dir_;
  static bool built_;
};

fs::path* QueryBounds::dir_ = nullptr;
bool QueryBounds::built_ = false;

struct Bound {
  std::vector<std::string> args;  // the mode, the option and its value
  bool taken;
};

std::string Shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

void ExpectBounds(const std::vector<Bound>& bounds, QueryBounds::Answer (*run)(const std::vector<std::string>&)) {
  for (const Bound& b : bounds) {
    const auto a = run(b.args);
    if (b.taken) {
      EXPECT_NE(a.status, 2) << Shown(b.args) << ": " << a.err;
      EXPECT_EQ(a.err, "") << Shown(b.args);
    } else {
      EXPECT_EQ(a.status, 2) << Shown(b.args);
      EXPECT_EQ(a.err.rfind("corvane query: " + b.args[1] + " '" + b.args[2] + "': ", 0), 0u) << Shown(b.args) << ": " << a.err;
    }
  }
}

TEST_F(QueryBounds, TakeTheToleranceTheFigureAndTheRecordAtTheirBounds) {
  ASSERT_TRUE(built_);
  const tools::DatabaseImage image = [] {
    std::vector<std::string> problems;
    return tools::LoadDatabaseImage(*dir_, problems);
  }();
  const int figures = tools::ImageFigureCount(image), cores = tools::ImageCoreCount(image);
  ASSERT_GE(figures, 2);
  ASSERT_GE(cores, 2);
  const std::string last = std::to_string(figures), past = std::to_string(figures + 1);
  const std::string lastCore = std::to_string(cores), pastCore = std::to_string(cores + 1);
  ExpectBounds(
      {
          {{"cores", "--match", "1", "--tolerance", "1"}, true},
          {{"cores", "--match", "1", "--tolerance", "20"}, true},
          {{"cores", "--match", "1", "--tolerance", "12.5"}, true},
      },
      Run);
  ExpectBounds(
      {
          {{"cores", "--tolerance", "0.99"}, false},
          {{"cores", "--tolerance", "20.01"}, false},
          {{"cores", "--tolerance", "21"}, false},
          {{"cores", "--tolerance", "0"}, false},
          {{"cores", "--figure", "1"}, true},
          {{"cores", "--figure", last}, true},
          {{"cores", "--figure", past}, false},
          {{"cores", "--figure", "0"}, false},
          {{"cores", "--match", "1"}, true},
          {{"cores", "--match", lastCore}, true},
          {{"cores", "--match", pastCore}, false},
          {{"cores", "--match", "0"}, false},
          {{"cores", "--sort", "pn,vendor,type,lm"}, true},
          {{"cores", "--sort", "pn,vendor,type,lm,ae"}, false},
          {{"cores", "--sort", "pn,vendor,type,notes"}, true},  // a field that is no screen key
          {{"cores", "--sort", "pn,vendor,type,lm,notes"}, false},
          {{"materials", "--sort", "vendor,type"}, true},
          {{"materials", "--sort", "vendor,type,curie"}, false},
      },
      Run);
}

// Every range option: 0 and the largest value its editor's mask shows are
// taken, as either side; the next value the mask would need another place for, and any
// value below 0, are refused.
TEST_F(QueryBounds, TakeEachRangeFromZeroToTheLargestItsMaskShows) {
  ASSERT_TRUE(built_);
  const struct {
    const char* mode;
    const char* option;
    const char* largest;
    const char* past;
  } ranges[] = {
      {"cores", "--lm", "999.94", "999.95"},          {"cores", "--ae", "99.994", "99.995"},
      {"cores", "--ve", "999.94", "999.95"},          {"cores", "--weight", "999.94", "999.95"},
      {"cores", "--window-area", "999.994", "999.995"}, {"cores", "--ae-aw", "999.9994", "999.9995"},
      {"cores", "--dim-a", "999.994", "999.995"},     {"cores", "--dim-h", "999.994", "999.995"},
      {"materials", "--mu-i", "99999", "100000"},     {"materials", "--mu-max", "99999", "100000"},
      {"materials", "--bsat", "99999", "100000"},     {"materials", "--br", "99999", "100000"},
      {"materials", "--hc", "99999", "100000"},       {"materials", "--loss-factor", "999", "1000"},
      {"materials", "--df", "999", "1000"},           {"materials", "--curie", "999", "1000"},
  };
  std::vector<Bound> bounds;
  for (const auto& r : ranges) {
    const std::string o = r.option, largest = r.largest, past = r.past;
    bounds.push_back({{r.mode, o, "0:" + largest}, true});
    bounds.push_back({{r.mode, o, largest + ":" + largest}, true});
    bounds.push_back({{r.mode, o, "0:" + past}, false});
    bounds.push_back({{r.mode, o, past + ":"}, false});
    bounds.push_back({{r.mode, o, "-0.001:" + largest}, false});
  }
  // Al's exponent field shows every size; only a negative bound is refused.
  bounds.push_back({{"cores", "--al", "0:1e30"}, true});
  bounds.push_back({{"cores", "--al", "-1e-9:"}, false});
  ExpectBounds(bounds, Run);
}

}  // namespace
