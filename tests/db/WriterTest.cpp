// The database writer: the layout it produces, the limits of the format it
// refuses, and the write failures it reports.
#include "db/Writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using testsupport::CoreBuilder;
using testsupport::FixtureDb;
using testsupport::MaterialBuilder;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(WriteDatabase, PutsTheTrailerLastWithItsTextsInCoreDb3) {
  FixtureDb fx;
  fx.contents.dbDateText = "DATE";
  fx.contents.dbRevisionText = "REV";
  fx.AddCore(CoreBuilder("P1").Notes("N1"));
  fx.AddCore(CoreBuilder("P22"));
  fx.Write();
  const auto core1 = fx.ReadRaw(kCore1);
  ASSERT_EQ(core1.size(), 3u * kCoreRecordSize);
  const CoreRecord trailer =
      DecodeCore(std::span<const uint8_t, kCoreRecordSize>(core1.data() + 2 * kCoreRecordSize,
                                                           kCoreRecordSize));
  EXPECT_EQ(trailer.matVendorCode, 'T');
  const auto core3 = fx.ReadRaw(kCore3);
  EXPECT_EQ(std::string(core3.begin(), core3.end()), "P1N1P22DATEREV");
  EXPECT_EQ(trailer.partNumberOffset, 7);
  EXPECT_EQ(trailer.partNumberLength, 4);
  EXPECT_EQ(trailer.notesOffset, 11);
  EXPECT_EQ(trailer.notesLength, 3);
}

TEST(WriteDatabase, DerivesTheIndexFromTheCoreRecords) {
  FixtureDb fx;
  fx.AddCore(CoreBuilder("a").Material(1, 4, 0).Form(24).Figure(0));
  fx.AddCore(CoreBuilder("b").Material(18, 6, 9).Form(0).Figure(255));
  fx.AddCore(CoreBuilder("c").Material(255, 254, 0).Form(253).Figure(0x0102));
  fx.Write();
  EXPECT_EQ(fx.ReadRaw(kIndex),
            (std::vector<uint8_t>{1, 18, 255, 4, 6, 254, 24, 0, 253, 0, 255, 0x02}));
}

TEST(WriteDatabase, StoresEachDistinctDimensionRecordOnce) {
  FixtureDb fx;
  fx.AddCore(CoreBuilder("a").Dim('A', 100));
  fx.AddCore(CoreBuilder("b").Dim('A', 200));
  fx.AddCore(CoreBuilder("c").Dim('A', 100));
  fx.AddCore(CoreBuilder("d").Dim('A', 100, 1));  // differs in a tolerance only
  fx.AddCore(CoreBuilder("e").Dim('A', 200));
  fx.Write();
  EXPECT_EQ(fx.ReadRaw(kCore2).size(), 3u * kDimensionRecordSize);
  Database d;
  fx.Open(d);
  std::vector<int> numbers;
  for (int r = 1; r <= 5; ++r) {
    ReadCore(d, r);
    numbers.push_back(d.core.dimensionRecord);
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 1, 3, 2}));
}

TEST(WriteDatabase, FillsInMaterialNoteAndCurveOffsets) {
  FixtureDb fx;
  db::MaterialEntry noNote = MaterialBuilder(3, 0, 0);
  noNote.record.notesOffset = 5;        // replaced: there is no note
  noNote.record.curveOffset[2] = 99;    // replaced: there is no curve 3
  fx.AddMaterial(noNote);
  db::MaterialEntry emptyNote = MaterialBuilder(3, 0, 1);
  emptyNote.hasNotes = true;
  fx.AddMaterial(emptyNote);
  CurveRecord curve;
  curve.entryCount = 1;
  curve.body = {1, 2};
  fx.AddMaterial(MaterialBuilder(3, 0, 2).Notes("AB").Curve(4, curve));
  fx.Write();
  Database d;
  fx.Open(d);
  ReadMaterial(d, 1);
  EXPECT_EQ(d.material.notesOffset, -1);
  EXPECT_EQ(d.material.curveOffset[2], 0);
  ReadMaterial(d, 2);
  EXPECT_EQ(d.material.notesOffset, 0);
  ReadMaterial(d, 3);
  EXPECT_EQ(d.material.notesOffset, 1);
  EXPECT_EQ(d.material.curveOffset[3], 1);  // after the unused first byte
  EXPECT_EQ(fx.ReadRaw(kMaterial3), (std::vector<uint8_t>{0, 2, 'A', 'B'}));
  EXPECT_EQ(fx.ReadRaw(kMaterial2).size(), 1u + kCurveHeaderSize + 8);
}

TEST(WriteDatabase, LaysOutTheFigureDirectories) {
  FixtureDb fx;
  fx.AddFigure("ab", "cde");
  fx.AddFigure("", "f");
  fx.Write();
  const auto bytes = fx.ReadRaw(kFigures);
  ASSERT_EQ(bytes.size(), 2u + 16 + 6);
  EXPECT_EQ(LoadInt16(&bytes[0]), 2);
  const int16_t expected[8] = {18, 2, 0, 0, 20, 3, 23, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LoadInt16(&bytes[2 + 2 * i]), expected[i]) << i;
  EXPECT_EQ(std::string(bytes.begin() + 18, bytes.end()), "abcdef");
}

TEST(WriteDatabase, RefusesTextsLongerThan255Bytes) {
  const std::string longest(255, 'x');
  const std::string tooLong(256, 'x');
  {
    FixtureDb fx;
    fx.contents.dbDateText = longest;
    fx.AddCore(CoreBuilder(longest).Notes(longest));
    fx.AddMaterial(MaterialBuilder(3, 0, 0).Notes(longest));
    EXPECT_EQ(WriteDatabase(fx.contents, fx.Dir()), "");
  }
  struct Case {
    const char* what;
    void (*spoil)(DatabaseContents&, const std::string&);
  };
  const Case cases[] = {
      {"part number", [](DatabaseContents& c, const std::string& t) { c.cores[0].partNumber = t; }},
      {"notes", [](DatabaseContents& c, const std::string& t) { c.cores[0].notes = t; }},
      {"note", [](DatabaseContents& c, const std::string& t) { c.materials[0].notes = t; }},
      {"database label", [](DatabaseContents& c, const std::string& t) { c.dbDateText = t; }},
      {"revision label", [](DatabaseContents& c, const std::string& t) { c.dbRevisionText = t; }},
  };
  for (const Case& c : cases) {
    FixtureDb fx;
    fx.AddCore(CoreBuilder("P"));
    fx.AddMaterial(MaterialBuilder(3, 0, 0).Notes("n"));
    c.spoil(fx.contents, tooLong);
    const std::string error = WriteDatabase(fx.contents, fx.Dir());
    EXPECT_TRUE(Contains(error, c.what)) << error;
    EXPECT_TRUE(Contains(error, "256")) << error;
    // Nothing is written when the contents do not fit.
    EXPECT_TRUE(std::filesystem::is_empty(fx.Dir())) << c.what;
  }
}

TEST(WriteDatabase, RefusesMoreCoresThanRecordNumbersReach) {
  DatabaseContents contents;
  contents.cores.resize(32767);
  FixtureDb fx;
  const std::string error = WriteDatabase(contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "Too many cores: 32767")) << error;
  EXPECT_TRUE(Contains(error, "32766")) << error;
}

TEST(WriteDatabase, RefusesFiguresPastTheSixteenBitOffsets) {
  FixtureDb fx;
  fx.AddFigure(std::string(20000, 'a'), "");
  fx.AddFigure(std::string(20000, 'b'), "");  // starts at byte 20026
  fx.AddFigure("c", "");                      // would start at byte 40026
  std::string error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "CGA figure 3 would start at byte 40026")) << error;
  EXPECT_TRUE(Contains(error, "FIGURES.db1")) << error;

  fx.contents.figures = {{"", std::string(32768, 'c')}};
  error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "EGA figure 1 is 32768 bytes")) << error;

  fx.contents.figures = {{std::string(32767 - 10, 'a'), "e"}};  // starts at byte 32767
  EXPECT_EQ(WriteDatabase(fx.contents, fx.Dir()), "");
}

TEST(WriteDatabase, RefusesMaterialNotesPastTheSixteenBitOffsets) {
  FixtureDb fx;
  // 128 notes of 256 bytes fill material.db3 to exactly 32768 bytes.
  for (int i = 0; i < 129; ++i) fx.AddMaterial(MaterialBuilder(3, 0, 0).Notes(std::string(255, 'n')));
  const std::string error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "material 129")) << error;
  EXPECT_TRUE(Contains(error, "32768")) << error;
  fx.contents.materials.pop_back();
  EXPECT_EQ(WriteDatabase(fx.contents, fx.Dir()), "");
}

TEST(WriteDatabase, RefusesCurveNumbersOutsideOneToTenAndRepeats) {
  for (int bad : {0, 11, -1}) {
    FixtureDb fx;
    fx.AddMaterial(MaterialBuilder(3, 0, 0).Curve(bad, CurveRecord{}));
    const std::string error = WriteDatabase(fx.contents, fx.Dir());
    EXPECT_TRUE(Contains(error, "Curve number " + std::to_string(bad))) << error;
  }
  FixtureDb fx;
  fx.AddMaterial(MaterialBuilder(3, 0, 0).Curve(2, CurveRecord{}).Curve(2, CurveRecord{}));
  EXPECT_TRUE(Contains(WriteDatabase(fx.contents, fx.Dir()), "given twice"));
}

TEST(WriteDatabase, ReportsADirectoryThatCannotBeMade) {
  FixtureDb fx;
  fx.WriteRaw("plain", std::string_view("a file, not a directory"));
  const auto target = fx.Path("plain") / "db";
  const std::string error = WriteDatabase(fx.contents, target);
  EXPECT_TRUE(Contains(error, target.string())) << error;
  EXPECT_TRUE(Contains(error, "Not a directory")) << error;
}

TEST(WriteDatabase, ReportsTheFileAndReasonOfAFailedWrite) {
  FixtureDb fx;
  fx.AddCore(CoreBuilder("P"));
  ASSERT_EQ(::symlink("/dev/full", fx.Path(kCore1).c_str()), 0);
  const std::string error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "Cannot write " + fx.Path(kCore1).string())) << error;
  EXPECT_TRUE(Contains(error, "No space left on device")) << error;
}

TEST(WriteDatabase, ReportsAFileThatCannotBeCreated) {
  FixtureDb fx;
  std::filesystem::create_directory(fx.Path(kIndex));
  const std::string error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_TRUE(Contains(error, "Cannot create " + fx.Path(kIndex).string())) << error;
  EXPECT_TRUE(Contains(error, "Is a directory")) << error;
}

}  // namespace
}  // namespace db
