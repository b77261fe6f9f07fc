// The comma-delimited lines made from the batch bytes against the lines of
// the general path: each core read with LoadCoreForOutput, its texts quoted
// with CsvText, every number written by CsvNumber from its single-precision
// value, the line turned into UTF-8 by Cp437TextToUtf8. The fixture holds
// what a fast path gets wrong: quotes, commas, control characters and code
// page 437 letters in part numbers and names, codes outside the tables, a
// core.db2 and a core.db3 cut short, record numbers outside the file, Al's
// odd values, and enough lines to cross blocks.
#include "output/CoreCsvLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "OutputTestSupport.h"
#include "db/Database.h"
#include "output/Formats.h"
#include "output/OutputRecords.h"

namespace {

using testsupport::CoreBuilder;

// The line of the general path.
std::string ReferenceLine(db::Database& d, int record, output::CsvTexts texts) {
  const output::CoreForOutput c = output::LoadCoreForOutput(d, record);
  std::string line = output::CsvText(c.partNumber);
  for (const std::string* name : {&c.vendorName, &c.typeName, &c.materialName, &c.formName})
    line += "," + output::CsvText(*name);
  const db::CoreRecord& r = c.core;
  for (const float v : {static_cast<float>(r.figureNumber & 0xFF), r.effectiveArea / 1000.0f,
                        r.minimumArea / 1000.0f, r.pathLength / 100.0f, r.inductanceFactor, db::WeightGrams(r.weight)})
    line += "," + output::CsvNumber(v);
  for (const int16_t stored : c.dims.dim) line += "," + output::CsvNumber(db::DimensionMm(stored));
  line += "\r\n";
  return texts == output::CsvTexts::kUtf8 ? output::Cp437TextToUtf8(line) : line;
}

// Keeps every write apart, to see the blocks.
class WritesSink : public output::Sink {
 public:
  std::vector<std::string> writes;

 protected:
  bool DoWrite(std::string_view bytes, std::string&) override {
    writes.emplace_back(bytes);
    return true;
  }
  bool DoClose(std::string&) override { return true; }
};

class CoreCsvLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float als[] = {5.645039e-7f, 0.0f, -2.5e-6f, nan, inf, 1e-20f, 3.4e38f, 1.2345675e-6f, 1e-11f, 0.15f};
    const std::string pns[] = {"E42/21/15",         "say \"E\", twice",   "\x1B]0;title\x07",
                               "\x84\x94\xE6 \xDB\xB0", std::string(255, '"'), "",
                               std::string("nul\0in", 6), "\x7F" "del"};
    for (int k = 0; k < kCores; ++k) {
      std::string pn = pns[k % std::size(pns)];
      if (k % 3 == 0 && pn.size() < 50) pn += std::string(200, static_cast<char>('A' + k % 26));
      CoreBuilder core(pn);
      // Codes inside and outside the tables (an empty name).
      core.Material(k % 23, k % 9, k % 13).Form(k % 29);
      core.Lm(k * 7 - 9000).Ae(32767 - k * 11).MinArea(k % 5 == 0 ? 0 : k).Weight(k % 2 ? -k * 10 : k * 10);
      core.Figure(k % 300).Al(als[k % std::size(als)]);
      if (k % 4 != 1)
        for (char letter = 'A'; letter <= 'H'; ++letter)
          core.Dim(letter, ((k * 37 + letter * 101) % 65536) - 32768);
      fx.AddCore(core);
    }
    fx.Write();
    // The last cores' dimensions and texts cut off, part way into a record.
    fx.Truncate("core.db2", fx.ReadRaw("core.db2").size() - 40);
    fx.Truncate("core.db3", fx.ReadRaw("core.db3").size() - 300);
    fx.Open(d);
    // Names that need quoting, showing and converting.
    d.codes.vendorNames[3] = "Qu\"o,te\x1B\x84";
    d.codes.formNames[5] = "\xDB\x01";
    d.codes.typeNames[2] = "\"";
  }

  std::string Reference(const std::vector<int>& records, output::CsvTexts texts) {
    std::string all = "head\r\n";
    for (const int r : records) all += ReferenceLine(d, r, texts);
    return all;
  }

  static constexpr int kCores = 3000;
  testsupport::FixtureDb fx;
  db::Database d;
};

TEST_F(CoreCsvLinesTest, EveryLineIsTheGeneralPathsLineInEitherCodePage) {
  std::vector<int> records;
  for (int r = 1; r <= kCores; ++r) records.push_back(r);
  // Any order, repeats, and numbers outside the file (read as zeros).
  records.insert(records.end(), {kCores, 7, 7, 1, 0, -3, kCores + 1, kCores + 50, 2});
  for (const output::CsvTexts texts : {output::CsvTexts::kUtf8, output::CsvTexts::kCp437}) {
    output::StringSink out;
    ASSERT_TRUE(output::CoreCsvLines(d, texts).Write("head\r\n", records, out));
    const std::string want = Reference(records, texts);
    ASSERT_GT(want.size(), 4 * output::BlockSink::kBlock);
    if (out.Bytes() == want) continue;
    const std::vector<std::string> got = output_test::Lines(out.Bytes()), wanted = output_test::Lines(want);
    for (size_t i = 0; i < std::min(got.size(), wanted.size()); ++i)
      ASSERT_EQ(got[i], wanted[i]) << "line " << i << (texts == output::CsvTexts::kUtf8 ? " (UTF-8)" : " (437)");
    FAIL() << got.size() << " lines against " << wanted.size();
  }
}

TEST_F(CoreCsvLinesTest, TheBytesGoOutInWholeBlocksAndNothingIsLeftOut) {
  const struct {
    std::vector<int> records;
    std::string head;
  } cases[] = {{{}, "head\r\n"}, {{}, ""}, {{1}, ""}, {{1, 2, 3}, "head\r\n"}, {std::vector<int>(2500, 4), "h\r\n"}};
  for (const auto& k : cases) {
    WritesSink out;
    ASSERT_TRUE(output::CoreCsvLines(d, output::CsvTexts::kUtf8).Write(k.head, k.records, out));
    std::string all, want = k.head;
    for (const int r : k.records) want += ReferenceLine(d, r, output::CsvTexts::kUtf8);
    for (size_t i = 0; i < out.writes.size(); ++i) {
      all += out.writes[i];
      EXPECT_FALSE(out.writes[i].empty());
      if (i + 1 < out.writes.size()) {
        EXPECT_EQ(out.writes[i].size(), output::BlockSink::kBlock) << i;
      }
    }
    EXPECT_EQ(all, want) << k.records.size() << " records";
    EXPECT_LE(out.writes.size(), want.size() / output::BlockSink::kBlock + 1);
  }
}

TEST_F(CoreCsvLinesTest, ASinkThatFailsStopsTheLinesAndIsAnswered) {
  std::vector<int> records(kCores);
  for (int r = 1; r <= kCores; ++r) records[static_cast<size_t>(r - 1)] = r;
  for (const size_t room : {size_t{0}, size_t{100}, output::BlockSink::kBlock, 3 * output::BlockSink::kBlock + 5}) {
    output_test::FailingSink out(room);
    EXPECT_FALSE(output::CoreCsvLines(d, output::CsvTexts::kUtf8).Write("head\r\n", records, out)) << room;
    EXPECT_EQ(out.Bytes(), Reference(records, output::CsvTexts::kUtf8).substr(0, room)) << room;
  }
}

}  // namespace
