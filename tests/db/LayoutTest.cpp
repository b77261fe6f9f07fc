// The layout rules of db/Layout.h on bytes in memory: record counts from
// file lengths, records, texts and notes cut to the bytes that exist, and
// the figure count and directories of damaged figure files.
#include "db/Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "db/ByteFile.h"
#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(RecordCounts, FollowTheLengthsAsTheProgramTakesThem) {
  const struct {
    uint64_t size;
    int materials, cores, dimensions;
  } cases[] = {
      {0, 0, 0, 0},
      {31, 0, 0, 0},
      {36, 0, 0, 1},        // one core record: the trailer alone
      {54, 0, 0, 1},
      {55, 1, 0, 1},        // half a material record counts as one
      {110, 1, 2, 3},
      {164, 1, 3, 5},
      {165, 2, 3, 5},
      {110ull * 40000, kMaxMaterials, 122221, 137500},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaterialCountOf(c.size), c.materials) << c.size;
    EXPECT_EQ(CoreCountOf(c.size), c.cores) << c.size;
    EXPECT_EQ(DimensionCountOf(c.size), c.dimensions) << c.size;
  }
}

TEST(CheckCore1Length, TellsWholeRecordsFromDamage) {
  const struct {
    uint64_t size;
    CoreFileLength length;
  } cases[] = {
      {0, CoreFileLength::kNoRecords},
      {35, CoreFileLength::kNotWholeRecords},
      {36, CoreFileLength::kWhole},
      {37, CoreFileLength::kNotWholeRecords},
      {36ull * kMaxCoreRecords, CoreFileLength::kWhole},
      {36ull * (kMaxCoreRecords + 1), CoreFileLength::kTooManyRecords},
      {36ull * (kMaxCoreRecords + 1) + 1, CoreFileLength::kNotWholeRecords},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckCore1Length(c.size), c.length) << c.size;
  EXPECT_TRUE(WholeDimensionRecords(0));
  EXPECT_TRUE(WholeDimensionRecords(64));
  EXPECT_FALSE(WholeDimensionRecords(65));
}

TEST(RecordAt, GivesTheBytesThatExistAndZerosForTheRest) {
  const std::vector<uint8_t> file = Bytes("abcdefghij");  // two records of 4 and a half one
  const struct {
    int64_t number;
    const char* want;  // '.' for a zero
  } cases[] = {
      {1, "abcd"}, {2, "efgh"}, {3, "ij.."}, {4, "...."}, {0, "...."}, {-1, "...."},
      {std::numeric_limits<int64_t>::max(), "...."}, {std::numeric_limits<int64_t>::min(), "...."},
  };
  for (const auto& c : cases) {
    std::string got;
    for (uint8_t b : RecordAt<4>(file, c.number)) got += b ? static_cast<char>(b) : '.';
    EXPECT_EQ(got, c.want) << c.number;
  }
}

TEST(TextAt, CutsATextToTheBytesThatExist) {
  const std::vector<uint8_t> file = Bytes("0123456789");
  const struct {
    int64_t offset;
    size_t length;
    const char* text;
    bool whole;
  } cases[] = {
      {2, 3, "234", true}, {7, 3, "789", true}, {7, 255, "789", false}, {10, 0, "", true},
      {10, 5, "", false},  {-1, 5, "", false},  {-1, 0, "", false},     {0, 0, "", true},
      {std::numeric_limits<int64_t>::max(), 5, "", false},
  };
  for (const auto& c : cases) {
    bool whole = !c.whole;
    EXPECT_EQ(TextAt(file, c.offset, c.length, &whole), c.text) << c.offset << ", " << c.length;
    EXPECT_EQ(whole, c.whole) << c.offset << ", " << c.length;
  }
}

// The program reads a note from material.db3 on disk, corvane-db from the
// file in memory; both through MaterialNoteAt.
TEST(MaterialNoteAt, ReadsTheSameNoteFromAFileAndFromMemory) {
  std::vector<uint8_t> file = {5, 'F', 'I', 'R', 'S', 'T', 3, 'T', 'W', 'O', 200, 'C', 'U', 'T'};
  testsupport::FixtureDb fx;
  fx.WriteRaw(kMaterial3, file);
  ByteFile notes;
  ASSERT_TRUE(notes.Open(fx.Path(kMaterial3)));
  const struct {
    int64_t offset;
    const char* note;
    bool whole;
  } cases[] = {
      {0, "FIRST", true}, {6, "TWO", true}, {10, "CUT", false}, {13, "", false},
      {14, "", false},    {500, "", false}, {-1, "", true},     {1, "IRST\x03TWO\xC8" "CUT", false},
  };
  for (const auto& c : cases) {
    bool whole = !c.whole;
    EXPECT_EQ(MaterialNoteAt(file, c.offset, &whole), c.note) << c.offset;
    EXPECT_EQ(whole, c.whole) << c.offset;
    EXPECT_EQ(ReadMaterialNotes(notes, static_cast<int>(c.offset)), c.note) << c.offset;
  }
}

std::vector<uint8_t> FigureFile(int16_t count, const std::vector<int16_t>& words, std::string_view tail) {
  std::vector<uint8_t> bytes(2 + 2 * words.size());
  StoreInt16(bytes.data(), count);
  for (size_t i = 0; i < words.size(); ++i) StoreInt16(&bytes[2 + 2 * i], words[i]);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST(FigureDirectory, DecodesTheCountAndEitherDirectory) {
  // Two figures: CGA entries (18, 3) and (21, 0), EGA entries (21, 2) and
  // (-1, 5); the figure bytes start at 18.
  const std::vector<uint8_t> file = FigureFile(2, {18, 3, 21, 0, 21, 2, -1, 5}, "abcde");
  ASSERT_EQ(DecodeFigureCount(file), 2);
  EXPECT_EQ(FigureDirectoriesSize(2), 18u);
  const std::vector<FigureEntry> cga = DecodeFigureDirectory(file, 2, false);
  const std::vector<FigureEntry> ega = DecodeFigureDirectory(file, 2, true);
  ASSERT_EQ(cga.size(), 3u);
  ASSERT_EQ(ega.size(), 3u);
  EXPECT_EQ(FigureAt(file, cga[1]), "abc");
  EXPECT_EQ(FigureAt(file, cga[2]), "");   // length 0
  EXPECT_EQ(FigureAt(file, ega[1]), "de");
  EXPECT_EQ(FigureAt(file, ega[2]), "");   // offset below 0
  EXPECT_EQ(FigureAt(file, FigureEntry{20, 100}), "cde");  // cut at the end
}

TEST(FigureDirectory, ACountWithoutItsBytesReadsThemAsZeros) {
  const struct {
    std::vector<uint8_t> file;
    int count;
    int16_t stored;
  } cases[] = {
      {{}, 0, 0},
      {{3}, 3, 3},          // the count's high byte is missing
      {{0xFF, 0xFF}, 0, -1},
      {FigureFile(40, {9, 9}, ""), 40, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeFigureCount(c.file), c.count) << c.file.size();
    EXPECT_EQ(StoredFigureCount(c.file), c.stored) << c.file.size();
    for (bool ega : {false, true}) {
      const std::vector<FigureEntry> directory = DecodeFigureDirectory(c.file, c.count, ega);
      ASSERT_EQ(directory.size(), static_cast<size_t>(c.count) + 1);
      for (size_t k = 2; k < directory.size(); ++k) {
        EXPECT_EQ(directory[k].offset, 0);
        EXPECT_EQ(directory[k].length, 0);
      }
    }
  }
}

}  // namespace
}  // namespace db
