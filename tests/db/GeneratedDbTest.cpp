// The seeded generator: the same seed gives the same database, and the
// largest databases the format allows are written and read back whole.
#include "support/GeneratedDb.h"

#include <gtest/gtest.h>

#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using testsupport::FixtureDb;
using testsupport::GenerateContents;

std::vector<std::vector<uint8_t>> WrittenFiles(const DatabaseContents& contents) {
  FixtureDb fx;
  fx.contents = contents;
  fx.Write();
  std::vector<std::vector<uint8_t>> files;
  for (const char* name : {kMaterial1, kMaterial2, kMaterial3, kCore1, kCore2, kCore3, kIndex,
                           kFigures})
    files.push_back(fx.ReadRaw(name));
  return files;
}

TEST(GeneratedDb, TheSameSeedGivesTheSameFiles) {
  EXPECT_EQ(WrittenFiles(GenerateContents(500, 7)), WrittenFiles(GenerateContents(500, 7)));
  EXPECT_NE(WrittenFiles(GenerateContents(500, 7)), WrittenFiles(GenerateContents(500, 8)));
}

class GeneratedAtTheLimits : public testing::TestWithParam<int> {};

TEST_P(GeneratedAtTheLimits, WritesAndReadsBackEveryCore) {
  const int count = GetParam();
  FixtureDb fx;
  fx.contents = GenerateContents(count, 1991);
  fx.Write();
  Database d;
  fx.Open(d);
  ASSERT_EQ(d.coreCount, count);
  EXPECT_EQ(d.materialCount, testsupport::kGeneratedMaterialCount);
  ASSERT_TRUE(LoadFigureDirectory(d, 2));
  EXPECT_EQ(d.figureCount, testsupport::kGeneratedFigureCount);

  const auto vendors = ReadIndexColumn(d, 1);
  const auto figures = ReadIndexColumn(d, 4);
  ASSERT_EQ(vendors.size(), static_cast<size_t>(count));
  // Fewer dimension records than cores: sizes are shared.
  EXPECT_LT(d.core2.Size() / kDimensionRecordSize, static_cast<uint64_t>(count) / 10);
  int withNotes = 0;
  for (int r = 1; r <= count; ++r) {
    const CoreEntry& source = fx.contents.cores[r - 1];
    ReadCore(d, r);
    ASSERT_EQ(d.core.matVendorCode, vendors[r - 1]) << r;
    ASSERT_EQ(d.core.figureNumber, figures[r - 1]) << r;
    ASSERT_LE(d.core.figureNumber, testsupport::kGeneratedFigureCount) << r;
    ASSERT_FALSE(d.codes.FormName(d.core.formCode).empty()) << r;
    ASSERT_FALSE(CoreMaterialName(d, d.core).empty()) << r;
    ReadPartNumber(d);
    ASSERT_EQ(d.coreText, source.partNumber) << r;
    ReadCoreNotes(d);
    ASSERT_EQ(d.coreText, source.notes) << r;
    withNotes += d.coreText.empty() ? 0 : 1;
    ReadDimensions(d);
    ASSERT_EQ(d.dimensions, source.dimensions) << r;
  }
  EXPECT_GT(withNotes, 0);
  ReadCore(d, count + 1);
  EXPECT_EQ(d.core.matVendorCode, 'T');
}

INSTANTIATE_TEST_SUITE_P(Counts, GeneratedAtTheLimits, testing::Values(32000, 32766));

TEST(GeneratedDb, PartNumbersNameShapeSizeAndMaterial) {
  const DatabaseContents c = GenerateContents(50, 3);
  CodeTables tables;
  LoadCodeTables(tables);
  for (const CoreEntry& e : c.cores) {
    const std::string material = tables.MaterialName(e.record.matVendorCode,
                                                     e.record.matTypeCode, e.record.matNameIndex);
    EXPECT_NE(e.partNumber.find('/'), std::string::npos) << e.partNumber;
    EXPECT_NE(e.partNumber.find("-" + material), std::string::npos) << e.partNumber;
  }
}

TEST(GeneratedDb, OneCoreTooManyIsRefused) {
  FixtureDb fx;
  fx.contents = GenerateContents(32767, 1);
  EXPECT_NE(WriteDatabase(fx.contents, fx.Dir()), "");
}

}  // namespace
}  // namespace db
