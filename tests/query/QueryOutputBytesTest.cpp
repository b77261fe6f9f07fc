// The query's whole output, byte for byte, on the three databases people run
// it on: the bundled sample, the MAS catalogue and the generated 32,766-core
// database. Each query of the table has its output's length and 64-bit
// FNV-1a digest recorded here; a single byte that changes in any format (the
// comma-delimited lines, JSON Lines, a count) fails the test.
//
// The figures were recorded from the program's output. When the sample, the
// MAS data or the generator change on purpose, record them again:
//   CORVANE_RECORD_OUTPUT_DIGESTS=1 build/tests/corvane_tests --gtest_filter='QueryOutputBytes.*'
// prints the table's lines as they now are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "GeneratedDb.h"
#include "output/Sink.h"
#include "query/Query.h"
#include "tools/DatabaseBuild.h"
#include "tools/MasImport.h"

namespace {

namespace fs = std::filesystem;

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

struct Recorded {
  std::vector<std::string> args;  // after "--data DIR"
  size_t size;
  uint64_t digest;
  int status;
};

// Runs every query of `table` on `dir`; with CORVANE_RECORD_OUTPUT_DIGESTS
// set, prints each line of the table as the output now is.
void ExpectRecorded(const fs::path& dir, const std::vector<Recorded>& table) {
  const bool record = std::getenv("CORVANE_RECORD_OUTPUT_DIGESTS") != nullptr;
  for (const Recorded& r : table) {
    std::vector<std::string> args{r.args.front(), "--data", dir.string()};
    args.insert(args.end(), r.args.begin() + 1, r.args.end());
    output::StringSink out;
    std::string err;
    const int status = query::RunQuery(args, out, err);
    std::string shown;
    for (const std::string& a : r.args) shown += (shown.empty() ? "{\"" : ", \"") + a + "\"";
    shown += "}";
    if (record) {
      std::printf("      {%s, %zu, 0x%016llxull, %d},\n", shown.c_str(), out.Bytes().size(),
                  static_cast<unsigned long long>(Fnv1a(out.Bytes())), status);
      continue;
    }
    EXPECT_EQ(status, r.status) << shown << ": " << err;
    EXPECT_EQ(out.Bytes().size(), r.size) << shown;
    EXPECT_EQ(Fnv1a(out.Bytes()), r.digest) << shown << ": the output changed";
  }
}

// A folder of its own for one test's database, removed at its end.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("corvane-output-bytes-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
  }
  ~ScratchFolder() { fs::remove_all(path); }
  fs::path path;
};

TEST(QueryOutputBytes, TheSample) {
  ScratchFolder dir("sample");
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::BuildDatabase(fs::path(CORVANE_SOURCE_DIR) / "data", dir.path, errors))
      << (errors.empty() ? "" : errors[0]);
  ExpectRecorded(dir.path, {
      {{"cores"}, 74888, 0xf299c31f48651ba5ull, 0},
      {{"cores", "--format", "jsonl"}, 560093, 0x34e4b9649ab11b57ull, 0},
      {{"cores", "--sort", "vendor,ae"}, 74888, 0x4ce90178a8a3d3adull, 0},
      {{"cores", "--sort", "pn", "--format", "jsonl"}, 560093, 0xbff5bb544cb311ebull, 0},
      {{"cores", "--sort", "notes,bobbin"}, 74888, 0x9177fbc6745c6f81ull, 0},
      {{"cores", "--ae", "0.2:2", "--pn", "E"}, 15135, 0x722149dcab8f4780ull, 0},
      {{"cores", "--notes", "G", "--format", "jsonl"}, 364657, 0x075f925ce0fe0be9ull, 0},
      {{"cores", "--count"}, 4, 0xe1cd35ea9769f73full, 0},
      {{"cores", "--pn", "no part number holds this"}, 78, 0x143b749baef4ade1ull, 1},
      {{"materials"}, 6703, 0xd01839978dc5931cull, 0},
      {{"materials", "--format", "jsonl"}, 31566, 0x1c5b911cff080246ull, 0},
      {{"materials", "--sort", "mu-i"}, 6703, 0xf4f6bb6ee1f80550ull, 0},
  });
}

TEST(QueryOutputBytes, TheMasCatalogue) {
  ScratchFolder dir("mas");
  tools::MasImport import;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::ImportMas(fs::path(CORVANE_SOURCE_DIR) / "third_party" / "mas", import, errors))
      << (errors.empty() ? "" : errors[0]);
  ASSERT_TRUE(tools::InstallDatabase(import.contents, fs::path(CORVANE_SOURCE_DIR) / "data" / "corvane.hlp",
                                     dir.path, errors))
      << (errors.empty() ? "" : errors[0]);
  ExpectRecorded(dir.path, {
      {{"cores"}, 187016, 0xc3349bef3c572ebcull, 0},
      {{"cores", "--format", "jsonl"}, 1445421, 0xc2577d8df153c5b9ull, 0},
      {{"cores", "--sort", "vendor,ae"}, 187016, 0x21d1a81294d7ab54ull, 0},
      {{"cores", "--sort", "pn", "--format", "jsonl"}, 1445421, 0x9369500ad8d98163ull, 0},
      {{"cores", "--sort", "notes,bobbin"}, 187016, 0x3437df34a1bdbdccull, 0},
      {{"cores", "--ae", "0.2:2", "--pn", "E"}, 13504, 0xfb7b0aa4a9f78af2ull, 0},
      {{"cores", "--notes", "G", "--format", "jsonl"}, 1424942, 0x4ad4e29fe78980adull, 0},
      {{"cores", "--count"}, 5, 0xd603315e96143f68ull, 0},
      {{"cores", "--pn", "no part number holds this"}, 78, 0x143b749baef4ade1ull, 1},
      {{"materials"}, 28031, 0x0abeb75d9f729e3full, 0},
      {{"materials", "--format", "jsonl"}, 119476, 0xec5377227c476ebbull, 0},
      {{"materials", "--sort", "mu-i"}, 28031, 0xd10bb363ec6ae857ull, 0},
  });
}

TEST(QueryOutputBytes, TheGeneratedDatabase) {
  testsupport::FixtureDb fx;
  fx.contents = testsupport::GenerateContents(32766, 1991);
  fx.Write();
  ExpectRecorded(fx.Dir(), {
      {{"cores"}, 4027548, 0x4beab493b9983f1dull, 0},
      {{"cores", "--format", "jsonl"}, 27268177, 0xfba23b0b010f792bull, 0},
      {{"cores", "--sort", "vendor,ae"}, 4027548, 0x303f32723735ace3ull, 0},
      {{"cores", "--sort", "pn", "--format", "jsonl"}, 27268177, 0x4fd17fc904176463ull, 0},
      {{"cores", "--sort", "notes,bobbin"}, 4027548, 0x58b8c13ec7578e41ull, 0},
      {{"cores", "--ae", "0.2:2", "--pn", "E"}, 352098, 0xba02f9eab883de74ull, 0},
      {{"cores", "--notes", "G", "--format", "jsonl"}, 4796992, 0xcd2888ce59ff9c30ull, 0},
      {{"cores", "--count"}, 6, 0xcc706fab428e1e25ull, 0},
      {{"cores", "--pn", "no part number holds this"}, 78, 0x143b749baef4ade1ull, 1},
      {{"materials"}, 1062, 0x8f7729bb18e6bfc2ull, 0},
      {{"materials", "--format", "jsonl"}, 4259, 0xd8854a6817c2e1dbull, 0},
      {{"materials", "--sort", "mu-i"}, 1062, 0x1f8caae3c9ba8f4eull, 0},
  });
}

}  // namespace
