// Reading a written database back through the shared buffers, and the
// guards that keep a damaged file from reaching past its bytes.
#include "db/Database.h"

#include <gtest/gtest.h>

#include "support/FixtureDb.h"

namespace db {
namespace {

using testsupport::CoreBuilder;
using testsupport::FixtureDb;
using testsupport::MaterialBuilder;

class CoreFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    fx.contents.dbDateText = "12/01/91";
    fx.contents.dbRevisionText = "Revision 3";
    fx.AddCore(CoreBuilder("E42/21/15-3C8")
                   .Material(11, 0, 3)
                   .Form(6)
                   .Lm(970)
                   .Ae(1780)
                   .MinArea(1730)
                   .Ve(17300)
                   .Weight(-1234)
                   .Figure(3)
                   .Al(4.2e-6f)
                   .AlTolerance(25, 25)
                   .Bobbin(1234)
                   .Notes("Ungapped")
                   .Dim('A', -4200, 10, 10)
                   .Dim('B', 21000)
                   .Dim('C', 15200, 255, 0));
    fx.AddCore(CoreBuilder("T10/6/4-43").Material(3, 1, 0).Form(20).Weight(250).Figure(257)
                   .Dim('A', 10000).Dim('B', 6000).Dim('C', 4000));
    // Same shape as the first core in another material: shares its dimensions.
    fx.AddCore(CoreBuilder("E42/21/15-N27").Material(14, 0, 8).Form(6).Figure(3)
                   .Dim('A', -4200, 10, 10).Dim('B', 21000).Dim('C', 15200, 255, 0));
    fx.Write();
  }

  void Open() { fx.Open(d); }

  // Overwrites bytes of one core record in core.db1.
  void PatchCore(int record, int offset, std::vector<uint8_t> bytes) {
    auto file = fx.ReadRaw(kCore1);
    std::copy(bytes.begin(), bytes.end(), file.begin() + (record - 1) * kCoreRecordSize + offset);
    fx.WriteRaw(kCore1, file);
  }

  FixtureDb fx;
  Database d;
};

TEST_F(CoreFilesTest, ReadsEachCoreWithItsTextsAndDimensions) {
  Open();
  EXPECT_EQ(d.coreCount, 3);
  EXPECT_EQ(d.dbDateText, "12/01/91");
  EXPECT_EQ(d.dbRevisionText, "Revision 3");

  ReadCore(d, 1);
  EXPECT_EQ(d.core.matVendorCode, 11);
  EXPECT_EQ(d.core.formCode, 6);
  EXPECT_EQ(d.core.effectiveArea, 1780);
  EXPECT_EQ(d.core.weight, -1234);
  EXPECT_EQ(d.core.inductanceFactor, 4.2e-6f);
  EXPECT_EQ(d.core.alTolerancePlus, 25);
  EXPECT_EQ(d.core.bobbinNumber, 1234);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "E42/21/15-3C8");
  ReadCoreNotes(d);
  EXPECT_EQ(d.coreText, "Ungapped");
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions.dim[0], -4200);
  EXPECT_EQ(d.dimensions.dim[1], 21000);
  EXPECT_EQ(d.dimensions.tolPlus[2], 255);
  EXPECT_EQ(d.dimensions.dim[3], 0);
  EXPECT_EQ(CoreMaterialName(d, d.core), "3C8");

  ReadCore(d, 2);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "T10/6/4-43");
  ReadCoreNotes(d);
  EXPECT_EQ(d.coreText, "");
  EXPECT_EQ(CoreMaterialName(d, d.core), "43");
}

TEST_F(CoreFilesTest, IdenticalDimensionsAreStoredOnceAndShared) {
  Open();
  EXPECT_EQ(d.core2.Size(), 2u * kDimensionRecordSize);
  ReadCore(d, 1);
  const int16_t first = d.core.dimensionRecord;
  ReadDimensions(d);
  const DimensionRecord dims = d.dimensions;
  ReadCore(d, 3);
  EXPECT_EQ(d.core.dimensionRecord, first);
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions, dims);
  ReadCore(d, 2);
  EXPECT_NE(d.core.dimensionRecord, first);
}

TEST_F(CoreFilesTest, IndexColumnsFollowTheCoreRecords) {
  Open();
  EXPECT_EQ(ReadIndexColumn(d, 1), (std::vector<uint8_t>{11, 3, 14}));
  EXPECT_EQ(ReadIndexColumn(d, 2), (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(ReadIndexColumn(d, 3), (std::vector<uint8_t>{6, 20, 6}));
  EXPECT_EQ(ReadIndexColumn(d, 4), (std::vector<uint8_t>{3, 1, 3}));  // 257: its low byte
  EXPECT_EQ(ReadIndexColumn(d, 0), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(ReadIndexColumn(d, 5), std::vector<uint8_t>(3, 0));
  const auto all = ReadIndexColumns(d);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(all[k - 1], ReadIndexColumn(d, k)) << "column " << k;
}

TEST_F(CoreFilesTest, AShortIndexReadsItsMissingBytesAsZero) {
  Open();
  fx.Truncate(kIndex, 2 * 3 + 2);  // columns 1, 2 and two bytes of column 3
  EXPECT_EQ(ReadIndexColumn(d, 2), (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(ReadIndexColumn(d, 3), (std::vector<uint8_t>{6, 20, 0}));
  EXPECT_EQ(ReadIndexColumn(d, 4), std::vector<uint8_t>(3, 0));
  EXPECT_EQ(ReadIndexColumns(d)[2], (std::vector<uint8_t>{6, 20, 0}));
  fx.Remove(kIndex);
  EXPECT_EQ(ReadIndexColumn(d, 1), std::vector<uint8_t>(3, 0));
}

TEST_F(CoreFilesTest, RecordNumbersOutsideCoreDb1ReadAsZeros) {
  Open();
  for (int r : {0, -1, 5, 32767, -32768}) {
    ReadCore(d, 1);
    ReadCore(d, r);
    EXPECT_EQ(d.core, CoreRecord{}) << r;
  }
  ReadCore(d, 4);  // the trailer
  EXPECT_EQ(d.core.matVendorCode, 'T');
}

TEST_F(CoreFilesTest, ACutRecordKeepsItsBytesAndZerosTheRest) {
  Open();
  fx.Truncate(kCore1, kCoreRecordSize + 14);  // core 2 up to its weight
  ReadCore(d, 2);
  EXPECT_EQ(d.core.formCode, 20);
  EXPECT_EQ(d.core.weight, 250);
  EXPECT_EQ(d.core.figureNumber, 0);
  EXPECT_EQ(d.core.dimensionRecord, 0);
}

TEST_F(CoreFilesTest, ADimensionRecordOutsideCoreDb2ReadsAsZeros) {
  Open();
  fx.Truncate(kCore2, kDimensionRecordSize);  // only the shared E42 record is left
  ReadCore(d, 2);
  d.dimensions.dim[0] = 99;
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions, DimensionRecord{});

  PatchCore(1, 30, {0xFF, 0xFF});  // dimensionRecord -1
  ReadCore(d, 1);
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions, DimensionRecord{});
  d.core.dimensionRecord = 0;
  ReadDimensions(d);
  EXPECT_EQ(d.dimensions, DimensionRecord{});
}

TEST_F(CoreFilesTest, TextsOutsideCoreDb3GiveOnlyTheBytesThatExist) {
  Open();
  ReadCore(d, 1);
  const int32_t start = d.core.partNumberOffset;
  fx.Truncate(kCore3, static_cast<uint64_t>(start) + 4);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "E42/");
  ReadCoreNotes(d);  // lies wholly past the end now
  EXPECT_EQ(d.coreText, "");

  PatchCore(1, 20, {0xF6, 0xFF, 0xFF, 0xFF});  // partNumberOffset -10
  ReadCore(d, 1);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "");
  PatchCore(1, 20, {0xFF, 0xFF, 0xFF, 0x7F});  // the largest offset
  ReadCore(d, 1);
  ReadPartNumber(d);
  EXPECT_EQ(d.coreText, "");
}

TEST_F(CoreFilesTest, OnlyTheTrailerMeansNoCores) {
  FixtureDb empty;
  empty.Write();
  Database e;
  empty.Open(e);
  EXPECT_EQ(e.core1.Size(), size_t{kCoreRecordSize});
  EXPECT_EQ(e.coreCount, 0);
  EXPECT_EQ(e.dbDateText, "Fixture DB");
  EXPECT_TRUE(ReadIndexColumn(e, 1).empty());
}

struct DecodeCase {
  int16_t stored;
  float mm;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class DecodeDimensionsTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeDimensionsTable, ScalesByTheSignOfTheStoredValue) {
  Database d;
  d.dimensions.dim[5] = GetParam().stored;
  DecodeDimensions(d);
  EXPECT_EQ(d.decoded.dimValue[5], GetParam().mm);
  EXPECT_EQ(d.decoded.dimValue[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Values, DecodeDimensionsTable,
                         testing::Values(DecodeCase{-4000, 40.0f}, DecodeCase{4000, 4.0f},
                                         DecodeCase{0, 0.0f}, DecodeCase{32767, 32.767f},
                                         DecodeCase{-1, 0.01f},
                                         DecodeCase{-32768, 327.68f}));

TEST(DecodeDimensions, WeightCountsHundredthsOrTenthsOfAGram) {
  Database d;
  const std::pair<int16_t, float> cases[] = {
      {-12345, 1234.5f}, {250, 2.5f}, {0, 0.0f}, {1, 0.01f}, {-1, 0.1f}};
  for (const auto& [stored, grams] : cases) {
    d.core.weight = stored;
    DecodeDimensions(d);
    EXPECT_EQ(d.decoded.weightGrams, grams) << stored;
  }
}

// ---- materials -------------------------------------------------------------

CurveRecord Curve(uint8_t kind, std::vector<float> body) {
  CurveRecord c;
  c.frameKind = kind;
  c.verticalMin = 1;
  c.verticalMax = 1000;
  c.horizontalMin = 10;
  c.horizontalMax = 1e6f;
  c.entryCount = static_cast<uint8_t>(body.size() / 2);
  c.body = std::move(body);
  return c;
}

class MaterialFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    fx.AddMaterial(MaterialBuilder(11, 0, 3)
                       .Mu(2000, 1e4f)
                       .Bsat(4400, 15)
                       .Curie(200)
                       .Notes("FIRST NOTE")
                       .Curve(1, Curve(1, {100, 2, 1000, 3}))
                       .Curve(6, Curve(6, {10, 2000, 1e5f, 1800, 1e6f, 500})));
    fx.AddMaterial(MaterialBuilder(13, 2, 40));  // no note, no curves
    fx.AddMaterial(MaterialBuilder(3, 1, 2).Notes("THIRD").Curve(10, Curve(9, {25, 4000})));
    fx.Write();
    fx.Open(d);
  }
  FixtureDb fx;
  Database d;
};

TEST_F(MaterialFilesTest, ReadsRecordsNamesAndNotes) {
  EXPECT_EQ(d.materialCount, 3);
  ReadMaterial(d, 1);
  EXPECT_EQ(d.material.initialPermeability, 2000);
  EXPECT_EQ(d.material.curieTemperature, 200);
  EXPECT_EQ(MaterialDisplayName(d, d.material), "3C8");
  EXPECT_EQ(d.material.notesOffset, 0);  // a note at the very start is a note
  EXPECT_EQ(ReadMaterialNotes(d, d.material.notesOffset), "FIRST NOTE");

  ReadMaterial(d, 2);
  EXPECT_EQ(MaterialDisplayName(d, d.material), "35");  // past the end, no trailing blank
  EXPECT_LT(d.material.notesOffset, 0);
  EXPECT_EQ(d.material.curveOffset, (std::array<int32_t, kCurveCount>{}));

  ReadMaterial(d, 3);
  EXPECT_EQ(ReadMaterialNotes(d, d.material.notesOffset), "THIRD");
}

TEST_F(MaterialFilesTest, MaterialRecordsOutsideTheFileReadAsZeros) {
  ReadMaterial(d, 4);
  EXPECT_EQ(d.material, DecodeMaterial(std::array<uint8_t, kMaterialRecordSize>{}));
  ReadMaterial(d, 0);
  EXPECT_EQ(d.material.initialPermeability, 0);
}

TEST_F(MaterialFilesTest, NotesOutsideMaterialDb3GiveTheBytesThatExist) {
  ReadMaterial(d, 3);
  const int offset = d.material.notesOffset;
  fx.Truncate(kMaterial3, static_cast<uint64_t>(offset) + 1 + 2);
  EXPECT_EQ(ReadMaterialNotes(d, offset), "TH");
  EXPECT_EQ(ReadMaterialNotes(d, offset + 100), "");
  EXPECT_EQ(ReadMaterialNotes(d, -1), "");
  fx.Remove(kMaterial3);
  EXPECT_EQ(ReadMaterialNotes(d, 0), "");
}

TEST_F(MaterialFilesTest, ReadsACurveAsTheGraphReadsIt) {
  ReadMaterial(d, 1);
  CurveRecord c;
  ASSERT_TRUE(ReadCurve(d, 1, c));
  EXPECT_EQ(c, Curve(1, {100, 2, 1000, 3}));
  // Followed by another material's curve, which the reading stops before.
  ASSERT_TRUE(ReadCurve(d, 6, c));
  EXPECT_EQ(c, Curve(6, {10, 2000, 1e5f, 1800, 1e6f, 500}));
}

TEST(CurveRecords, AFamilyOfCurvesIsReadWhole) {
  // Five curves of two points: ten entries, each of the four separators
  // counted with its label and the next curve's first point, then the label
  // of the last curve: 4 + 4 x 7 + 1 = 33 singles.
  std::vector<float> body = {20, 900, 100, 800};
  for (float label : {25e3f, 50e3f, 100e3f, 200e3f})
    body.insert(body.end(), {1, 0.5f, label, 20, 700, 1000, 195});
  body.push_back(400e3f);
  CurveRecord family = Curve(8, body);
  family.entryCount = 10;
  FixtureDb fx;
  fx.AddMaterial(MaterialBuilder(11, 0, 3).Curve(8, family));
  fx.AddMaterial(MaterialBuilder(11, 0, 4).Curve(1, Curve(1, {100, 2, 1000, 3})));
  fx.Write();
  Database d;
  fx.Open(d);
  ReadMaterial(d, 1);
  CurveRecord c;
  ASSERT_TRUE(ReadCurve(d, 8, c));
  // What follows is the next material's record, which the graph never reads.
  EXPECT_EQ(c.body, body);
}

TEST_F(MaterialFilesTest, TheLastCurveEndsWithTheFile) {
  ReadMaterial(d, 3);
  CurveRecord c;
  ASSERT_TRUE(ReadCurve(d, 10, c));
  EXPECT_EQ(c, Curve(9, {25, 4000}));
  const int32_t offset = d.material.curveOffset[9];
  fx.Truncate(kMaterial2, static_cast<uint64_t>(offset) + kCurveHeaderSize + 6);
  ASSERT_TRUE(ReadCurve(d, 10, c));
  EXPECT_EQ(c.entryCount, 1);
  EXPECT_EQ(c.body, std::vector<float>{25});  // the cut single is dropped
}

TEST_F(MaterialFilesTest, MissingCurvesAreRefusedAndStrayOffsetsReadAsZeros) {
  ReadMaterial(d, 1);
  CurveRecord c;
  EXPECT_FALSE(ReadCurve(d, 2, c));   // pointer 0
  EXPECT_FALSE(ReadCurve(d, 0, c));
  EXPECT_FALSE(ReadCurve(d, 11, c));

  d.material.curveOffset[1] = 1'000'000;
  ASSERT_TRUE(ReadCurve(d, 2, c));
  EXPECT_EQ(c, CurveRecord{});
  d.material.curveOffset[1] = -7;
  c.frameKind = 9;
  ASSERT_TRUE(ReadCurve(d, 2, c));
  EXPECT_EQ(c, CurveRecord{});

  fx.Remove(kMaterial2);
  EXPECT_FALSE(ReadCurve(d, 1, c));
}

}  // namespace
}  // namespace db
