// The figure directory: which of the two tables is loaded for a display
// mode, and the guards on counts, numbers and entries that lie outside the
// file.
#include <gtest/gtest.h>

#include "db/Database.h"
#include "db/Records.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using testsupport::FixtureDb;

class FigureDirectoryTest : public testing::Test {
 protected:
  Database Load(int displayMode, bool expectFile = true) {
    Database d;
    d.dir = fx.Dir();
    EXPECT_EQ(LoadFigureDirectory(d, displayMode), expectFile);
    EXPECT_EQ(d.figureDirectory.size(), static_cast<size_t>(d.figureCount) + 1);
    return d;
  }

  // A raw FIGURES.db1: the count, then the given 16-bit words, then `tail`.
  void WriteFigures(int16_t count, std::vector<int16_t> words, std::string tail) {
    std::vector<uint8_t> bytes(2 + 2 * words.size());
    StoreInt16(bytes.data(), count);
    for (size_t i = 0; i < words.size(); ++i) StoreInt16(&bytes[2 + 2 * i], words[i]);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    fx.WriteRaw(kFigures, bytes);
  }

  FixtureDb fx;
};

TEST_F(FigureDirectoryTest, EgaModeLoadsTheSecondTableOverTheFirst) {
  fx.AddFigure("cga-one", "ega-one!");
  fx.AddFigure("cga-2", "ega-two");
  fx.Write();
  for (int mode : {0, 1}) {
    Database d = Load(mode);
    EXPECT_EQ(d.figureCount, 2);
    EXPECT_EQ(ReadFigure(d, 1), "cga-one") << mode;
    EXPECT_EQ(ReadFigure(d, 2), "cga-2") << mode;
  }
  Database ega = Load(2);
  EXPECT_EQ(ReadFigure(ega, 1), "ega-one!");
  EXPECT_EQ(ReadFigure(ega, 2), "ega-two");
  EXPECT_EQ(ega.figureDirectory[1].length, 8);
}

TEST_F(FigureDirectoryTest, ACountOfZeroOrAMissingFileGivesNoFigures) {
  fx.Write();
  Database d = Load(2);
  EXPECT_EQ(d.figureCount, 0);
  EXPECT_EQ(ReadFigure(d, 1), "");

  fx.Remove(kFigures);
  d.figureCount = 5;
  d.figureDirectory.assign(6, FigureEntry{1, 1});
  EXPECT_FALSE(LoadFigureDirectory(d, 1));
  EXPECT_EQ(d.figureCount, 0);
  EXPECT_EQ(d.figureDirectory.size(), 1u);
}

TEST_F(FigureDirectoryTest, ANegativeCountCountsAsNone) {
  WriteFigures(-3, {6, 2}, "ab");
  Database d = Load(1);
  EXPECT_EQ(d.figureCount, 0);
  EXPECT_EQ(ReadFigure(d, 1), "");
}

TEST_F(FigureDirectoryTest, FigureNumbersOutsideTheDirectoryAreEmpty) {
  fx.AddFigure("only", "only-ega");
  fx.Write();
  Database d = Load(1);
  for (int k : {0, -1, 2, 255, 32767}) EXPECT_EQ(ReadFigure(d, k), "") << k;
  d.figureCount = 3;  // a count that disagrees with the directory it has
  EXPECT_EQ(ReadFigure(d, 3), "");
}

TEST_F(FigureDirectoryTest, ACountLargerThanTheFileReadsZerosBeyondIt) {
  // 100 figures announced; only figure 1's CGA entry (offset 6, length 3) and
  // its bytes are there.
  WriteFigures(100, {6, 3}, "abc");
  Database d = Load(1);
  EXPECT_EQ(d.figureCount, 100);
  EXPECT_EQ(ReadFigure(d, 1), "abc");
  for (int k = 3; k <= 100; ++k) {
    EXPECT_EQ(d.figureDirectory[k].offset, 0) << k;
    EXPECT_EQ(d.figureDirectory[k].length, 0) << k;
    EXPECT_EQ(ReadFigure(d, k), "") << k;
  }
  Database ega = Load(2);  // the second table starts at byte 402, past the end
  EXPECT_EQ(ReadFigure(ega, 1), "");
}

TEST_F(FigureDirectoryTest, EntriesPastTheEndGiveOnlyTheBytesThatExist) {
  fx.AddFigure("0123456789", "ega");
  fx.AddFigure("second", "ega2");
  fx.Write();
  Database d = Load(1);
  const FigureEntry first = d.figureDirectory[1];
  fx.Truncate(kFigures, static_cast<uint64_t>(first.offset) + 4);
  EXPECT_EQ(ReadFigure(d, 1), "0123");
  EXPECT_EQ(ReadFigure(d, 2), "");
}

TEST_F(FigureDirectoryTest, NegativeOffsetsAndLengthsGiveEmptyFigures) {
  WriteFigures(3, {-1, 4, 14, -5, 14, 0, 0, 0, 0, 0, 0, 0}, "wxyz");
  Database d = Load(1);
  EXPECT_EQ(d.figureCount, 3);
  EXPECT_EQ(ReadFigure(d, 1), "");
  EXPECT_EQ(ReadFigure(d, 2), "");
  EXPECT_EQ(ReadFigure(d, 3), "");
  d.figureDirectory[3] = FigureEntry{26, 4};
  EXPECT_EQ(ReadFigure(d, 3), "wxyz");
}

}  // namespace
}  // namespace db
