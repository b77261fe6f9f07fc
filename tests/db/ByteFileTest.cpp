// Guarded reads of one file: whatever position or length is asked for, only
// the bytes that exist come back.
#include "db/ByteFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/FixtureDb.h"

namespace db {
namespace {

class ByteFileTest : public testing::Test {
 protected:
  void SetUp() override {
    fx.WriteRaw("ten", std::string_view("0123456789"));
    ASSERT_TRUE(file.Open(fx.Path("ten")));
  }
  testsupport::FixtureDb fx;
  ByteFile file;
};

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST_F(ByteFileTest, ReadsInsideTheFile) {
  std::vector<uint8_t> out(4, 0xAA);
  EXPECT_EQ(file.Read(3, out), 4u);
  EXPECT_EQ(AsText(out), "3456");
  EXPECT_EQ(file.Size(), 10u);
}

TEST_F(ByteFileTest, BytesOutsideTheFileReadAsZero) {
  std::vector<uint8_t> out(5, 0xAA);
  EXPECT_EQ(file.Read(8, out), 2u);
  EXPECT_EQ(out, (std::vector<uint8_t>{'8', '9', 0, 0, 0}));

  EXPECT_EQ(file.Read(-2, out), 3u);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, '0', '1', '2'}));

  EXPECT_EQ(file.Read(-100, out), 0u);
  EXPECT_EQ(out, std::vector<uint8_t>(5, 0));
  EXPECT_EQ(file.Read(1'000'000, out), 0u);
  EXPECT_EQ(out, std::vector<uint8_t>(5, 0));
  EXPECT_EQ(file.Read(INT64_MAX - 1, out), 0u);
  EXPECT_EQ(file.Read(INT64_MIN, out), 0u);
}

TEST_F(ByteFileTest, RecordsCountFromOneAndReadZerosOutside) {
  std::vector<uint8_t> rec(4, 0xAA);
  EXPECT_EQ(file.ReadRecord(1, rec), 4u);
  EXPECT_EQ(AsText(rec), "0123");
  EXPECT_EQ(file.ReadRecord(3, rec), 2u);  // the partial last record
  EXPECT_EQ(rec, (std::vector<uint8_t>{'8', '9', 0, 0}));
  for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{4}, INT64_MAX, INT64_MIN}) {
    std::fill(rec.begin(), rec.end(), 0xAA);
    EXPECT_EQ(file.ReadRecord(n, rec), 0u) << n;
    EXPECT_EQ(rec, std::vector<uint8_t>(4, 0)) << n;
  }
}

TEST_F(ByteFileTest, TextIsCutToTheBytesThatExist) {
  EXPECT_EQ(file.ReadText(2, 3), "234");
  EXPECT_EQ(file.ReadText(7, 255), "789");
  EXPECT_EQ(file.ReadText(10, 5), "");
  EXPECT_EQ(file.ReadText(-1, 5), "");
  EXPECT_EQ(file.ReadText(INT64_MAX, 5), "");
  EXPECT_EQ(file.ReadText(0, 0), "");
}

TEST_F(ByteFileTest, ReadsSeeTheFileAsItIsNow) {
  fx.Truncate("ten", 4);
  EXPECT_EQ(file.Size(), 4u);
  EXPECT_EQ(file.ReadText(0, 10), "0123");
  std::vector<uint8_t> out(2, 0xAA);
  EXPECT_EQ(file.Read(4, out), 0u);
  EXPECT_EQ(out, std::vector<uint8_t>(2, 0));
}

TEST_F(ByteFileTest, AClosedFileReadsNothing) {
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  std::vector<uint8_t> out(3, 0xAA);
  EXPECT_EQ(file.Read(0, out), 0u);
  EXPECT_EQ(out, std::vector<uint8_t>(3, 0));
  EXPECT_EQ(file.ReadText(0, 3), "");
  EXPECT_EQ(file.Size(), 0u);
}

TEST_F(ByteFileTest, MovingHandsOverTheOpenFile) {
  ByteFile moved(std::move(file));
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.ReadText(0, 2), "01");
  ByteFile assigned;
  assigned = std::move(moved);
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_EQ(assigned.ReadText(8, 2), "89");
}

TEST_F(ByteFileTest, MissingFilesAndDirectoriesDoNotOpen) {
  ByteFile other;
  EXPECT_FALSE(other.Open(fx.Path("absent")));
  std::filesystem::create_directory(fx.Path("folder"));
  EXPECT_FALSE(other.Open(fx.Path("folder")));
  EXPECT_FALSE(other.IsOpen());
  // Reopening a file replaces what it had open; a failed open leaves it closed.
  EXPECT_FALSE(file.Open(fx.Path("absent")));
  EXPECT_FALSE(file.IsOpen());
}

}  // namespace
}  // namespace db
