// Reads outside a batch show the file's bytes as they are now; a batch reads
// the bytes as it began with them, whatever is done to the file meanwhile.
#include "db/ByteFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FixtureDb.h"

namespace db {
namespace {

// Overwrites bytes of a file in place, without changing its length.
void Patch(const std::filesystem::path& path, int64_t offset, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

void Append(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// Three pages and a bit, each byte its position modulo 251.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

class ByteFileBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    fx.WriteRaw("big", Pattern(kSize));
    ASSERT_TRUE(file.Open(fx.Path("big")));
  }
  static constexpr size_t kSize = 3 * 4096 + 100;
  testsupport::FixtureDb fx;
  ByteFile file;
};

TEST_F(ByteFileBatchTest, BytesChangedInPlaceAreSeenOutsideABatchAndByTheNextOne) {
  std::vector<uint8_t> rec(4);
  file.ReadRecord(2, rec);
  Patch(fx.Path("big"), 4, "WXYZ");
  EXPECT_EQ(file.ReadRecord(2, rec), 4u);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "WXYZ");
  {
    const ByteFile::Batch batch(file);
    Patch(fx.Path("big"), 8, "abcd");
    // The batch reads the bytes as it began with them.
    file.ReadRecord(3, rec);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), Pattern(kSize).substr(8, 4));
    EXPECT_EQ(file.ReadText(4, 4), "WXYZ");
  }
  EXPECT_EQ(file.ReadText(4, 8), "WXYZabcd");
  // A second batch at once: the copy of a file just changed is not kept.
  const ByteFile::Batch next(file);
  EXPECT_EQ(file.ReadText(4, 8), "WXYZabcd");
}

// A copy large enough to get pages of its own, and a file that grows past
// that size and shrinks below it again between batches: each batch reads
// exactly the file's bytes.
TEST_F(ByteFileBatchTest, CopiesOfEverySizeHoldTheFilesBytes) {
  for (const size_t size : {kMappedCopyFrom + 1, size_t{10}, kMappedCopyFrom * 4 + 7, kMappedCopyFrom - 1}) {
    fx.WriteRaw("big", Pattern(size));
    ASSERT_TRUE(file.Open(fx.Path("big")));
    const ByteFile::Batch batch(file);
    const std::span<const uint8_t> bytes = file.BatchBytes();
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Pattern(size)) << size;
    EXPECT_EQ(file.ReadText(static_cast<int64_t>(size) - 3, 10), Pattern(size).substr(size - 3)) << size;
  }
}

// A file cut while a batch reads it (a database copied into place under a
// pass): the batch goes on with the bytes it began with, no read faults,
// and the next batch sees the file as it is.
TEST_F(ByteFileBatchTest, AFileCutDuringABatchNeverFaults) {
  const std::string all = Pattern(kSize);
  std::vector<uint8_t> rec(36, 0xAA);
  {
    const ByteFile::Batch batch(file);
    const std::span<const uint8_t> bytes = file.BatchBytes();
    ASSERT_EQ(bytes.size(), kSize);
    fx.Truncate("big", 0);
    EXPECT_EQ(bytes[kSize - 1], static_cast<uint8_t>(all[kSize - 1]));
    EXPECT_EQ(file.ReadRecord(300, rec), 36u);
    EXPECT_EQ(std::string(rec.begin(), rec.end()), all.substr(299 * 36, 36));
    EXPECT_EQ(file.ReadText(kSize - 5, 10), all.substr(kSize - 5));
  }
  const ByteFile::Batch after(file);
  EXPECT_TRUE(file.BatchBytes().empty());
  EXPECT_EQ(file.ReadRecord(1, rec), 0u);
  EXPECT_EQ(rec, std::vector<uint8_t>(36, 0));
  EXPECT_EQ(file.ReadText(0, 5), "");
}

TEST_F(ByteFileBatchTest, AFileCutBelowWhatWasReadReadsZerosThere) {
  std::vector<uint8_t> rec(36, 0xAA);
  EXPECT_EQ(file.ReadRecord(300, rec), 36u);  // in the third page
  fx.Truncate("big", 4096);
  std::fill(rec.begin(), rec.end(), 0xAA);
  EXPECT_EQ(file.ReadRecord(300, rec), 0u);
  EXPECT_EQ(rec, std::vector<uint8_t>(36, 0));
  EXPECT_EQ(file.ReadText(4090, 20).size(), 6u);
  fx.Truncate("big", 0);
  EXPECT_EQ(file.ReadRecord(1, rec), 0u);
  EXPECT_EQ(file.ReadText(0, 5), "");
}

TEST_F(ByteFileBatchTest, ABatchTakesTheLengthOnceWhenItBegins) {
  std::vector<uint8_t> tail(4, 0xAA);
  {
    const ByteFile::Batch outer(file);
    Append(fx.Path("big"), "MORE");
    {
      const ByteFile::Batch inner(file);  // nested: still the outer length
      EXPECT_EQ(file.Read(kSize, tail), 0u);
      EXPECT_EQ(tail, std::vector<uint8_t>(4, 0));
      EXPECT_EQ(file.ReadText(kSize, 4), "");
    }
    EXPECT_EQ(file.ReadText(kSize, 4), "");
  }
  // After the batch every read looks at the length again.
  EXPECT_EQ(file.ReadText(kSize, 4), "MORE");
  EXPECT_EQ(file.Read(kSize, tail), 4u);
  EXPECT_EQ(std::string(tail.begin(), tail.end()), "MORE");
}

TEST_F(ByteFileBatchTest, LongReadsAndLongTextsGiveTheSameBytesAsShortOnes) {
  const std::string all = Pattern(kSize);
  std::vector<uint8_t> block(10000, 0xAA);
  EXPECT_EQ(file.Read(5000, block), kSize - 5000);
  EXPECT_EQ(std::string(block.begin(), block.begin() + (kSize - 5000)), all.substr(5000));
  EXPECT_EQ(block.back(), 0);
  EXPECT_EQ(file.ReadText(100, 5000), all.substr(100, 5000));
  for (size_t n : {1u, 7u, 8u, 15u, 16u, 31u, 32u, 36u, 64u, 65u, 255u}) {
    std::vector<uint8_t> part(n, 0xAA);
    EXPECT_EQ(file.Read(4000, part), n) << n;
    EXPECT_EQ(std::string(part.begin(), part.end()), all.substr(4000, n)) << n;
    EXPECT_EQ(file.ReadText(kSize - n / 2, n), all.substr(kSize - n / 2)) << n;
  }
}

TEST_F(ByteFileBatchTest, AMovedFileKeepsItsCopyAndTheOldOneReadsNothing) {
  EXPECT_EQ(file.ReadText(4096, 3), Pattern(kSize).substr(4096, 3));
  ByteFile moved(std::move(file));
  EXPECT_EQ(moved.ReadText(4096, 3), Pattern(kSize).substr(4096, 3));
  EXPECT_EQ(file.ReadText(4096, 3), "");
  std::vector<uint8_t> rec(4, 0xAA);
  EXPECT_EQ(file.ReadRecord(1, rec), 0u);
  EXPECT_EQ(rec, std::vector<uint8_t>(4, 0));
}

}  // namespace
}  // namespace db
