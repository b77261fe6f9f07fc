// OpenCoreFiles: the checks of the core files start-up relies on, in the
// order it makes them, and what it leaves open and read when they pass.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using Fault = CoreFilesCheck::Fault;
using testsupport::FixtureDb;

void WriteTwoCores(FixtureDb& fx) {
  fx.contents.dbDateText = "June DB";
  fx.contents.dbRevisionText = "Rev 7";
  fx.AddCore(testsupport::CoreBuilder("FIRST").Dim('A', 1000));
  fx.AddCore(testsupport::CoreBuilder("SECOND").Dim('A', 2000));
  fx.Write();
}

TEST(OpenCoreFiles, FindsTheFirstFaultInTheOrderStartUpLooks) {
  const struct {
    const char* what;
    std::function<void(FixtureDb&)> damage;
    Fault fault;
    std::vector<std::string_view> missing;
    int coreCount;
  } cases[] = {
      {"whole files", [](FixtureDb&) {}, Fault::kNone, {}, 2},
      {"two files missing",
       [](FixtureDb& fx) {
         fx.Remove(kIndex);
         fx.Remove(kCore2);
       },
       Fault::kMissing, {kCore2, kIndex}, 0},
      {"core.db1 a byte short", [](FixtureDb& fx) { fx.Truncate(kCore1, 3 * kCoreRecordSize - 1); },
       Fault::kCore1Damaged, {}, 0},
      {"core.db2 a byte short", [](FixtureDb& fx) { fx.Truncate(kCore2, kDimensionRecordSize - 1); },
       Fault::kCore2Damaged, {}, 0},
      // An empty core.db1 is whole records; core.db2 is looked at first.
      {"core.db1 empty, core.db2 short",
       [](FixtureDb& fx) {
         fx.Truncate(kCore1, 0);
         fx.Truncate(kCore2, 1);
       },
       Fault::kCore2Damaged, {}, 0},
      {"core.db1 empty", [](FixtureDb& fx) { fx.Truncate(kCore1, 0); }, Fault::kNoTrailer, {}, 0},
      {"the trailer without its mark",
       [](FixtureDb& fx) {
         std::vector<uint8_t> bytes = fx.ReadRaw(kCore1);
         bytes[2 * kCoreRecordSize] = 'X';
         fx.WriteRaw(kCore1, bytes);
       },
       Fault::kNoTrailer, {}, 2},
  };
  for (const auto& c : cases) {
    FixtureDb fx;
    WriteTwoCores(fx);
    c.damage(fx);
    Database d;
    d.dir = fx.Dir();
    const CoreFilesCheck check = OpenCoreFiles(d);
    EXPECT_EQ(check.fault, c.fault) << c.what;
    EXPECT_EQ(check.missing, c.missing) << c.what;
    EXPECT_EQ(d.coreCount, c.coreCount) << c.what;
    // The texts of the trailer are read only from a database that passed.
    EXPECT_EQ(d.dbDateText, c.fault == Fault::kNone ? "June DB" : "") << c.what;
    EXPECT_EQ(d.core3.IsOpen(), c.fault == Fault::kNone) << c.what;
  }
}

TEST(OpenCoreFiles, LeavesTheTrailerInTheBufferAndTheFilesOpen) {
  FixtureDb fx;
  WriteTwoCores(fx);
  Database d;
  d.dir = fx.Dir();
  ASSERT_EQ(OpenCoreFiles(d).fault, Fault::kNone);
  EXPECT_TRUE(IsTrailer(d.core));
  EXPECT_EQ(d.dbRevisionText, "Rev 7");
  ReadCore(d, 2);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "SECOND");
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions.dim[0], 2000);
}

}  // namespace
}  // namespace db
