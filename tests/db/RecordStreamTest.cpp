// Records read a block at a time give the bytes the batch's copy gives, in
// any order, past the end as zeros, and a file cut between blocks reads as
// it is then.
#include "db/BatchReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/FixtureDb.h"

namespace db {
namespace {

constexpr size_t kSize = 36;
constexpr int kRecords = 5000;  // about three blocks of 64 KiB, the last one short

std::string Records(int count) {
  std::string s(static_cast<size_t>(count) * kSize + 7, '\0');  // 7 bytes of a record cut off
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7 + i / kSize) % 253);
  return s;
}

TEST(RecordStream, GivesTheCopysBytesInAnyOrder) {
  testsupport::FixtureDb fx;
  fx.WriteRaw("recs", Records(kRecords));
  ByteFile file;
  ASSERT_TRUE(file.Open(fx.Path("recs")));
  std::vector<std::vector<uint8_t>> copied;
  {
    BatchReader<kSize> batch(file);
    for (int r = 0; r <= kRecords + 2; ++r) {
      const uint8_t* p = batch.Record(r);
      copied.emplace_back(p, p + kSize);
    }
  }
  RecordStream<kSize> stream(file);
  std::vector<int> order;
  for (int r = 1; r <= kRecords + 2; ++r) order.push_back(r);  // ascending, past the end
  for (int r : {4000, 3, 1821, 1820, 1, kRecords + 1, 0}) order.push_back(r);  // and back and forth
  for (int r : order) {
    const uint8_t* p = stream.Record(r);
    EXPECT_EQ(std::vector<uint8_t>(p, p + kSize), copied[static_cast<size_t>(r)]) << "record " << r;
  }
  const uint8_t* cut = stream.Record(kRecords + 1);
  EXPECT_EQ(cut[6], static_cast<uint8_t>(Records(kRecords)[kRecords * kSize + 6]));
  EXPECT_EQ(cut[7], 0) << "what the file lacks reads as zeros";
}

TEST(RecordStream, AFileCutBetweenBlocksReadsAsItIsThen) {
  testsupport::FixtureDb fx;
  const std::string all = Records(kRecords);
  fx.WriteRaw("recs", all);
  ByteFile file;
  ASSERT_TRUE(file.Open(fx.Path("recs")));
  RecordStream<kSize> stream(file);
  const uint8_t* first = stream.Record(1);
  EXPECT_EQ(std::string(first, first + kSize), all.substr(0, kSize));
  fx.Truncate("recs", 100 * kSize);
  EXPECT_EQ(stream.Record(2)[0], static_cast<uint8_t>(all[kSize])) << "the block in hand stays";
  const uint8_t* later = stream.Record(3000);
  EXPECT_EQ(std::vector<uint8_t>(later, later + kSize), std::vector<uint8_t>(kSize, 0));
}

}  // namespace
}  // namespace db
