// The one reading of a curve record (db/Curves.h): the steps it gives for
// whole and damaged records of each axis scheme, where it ends, and the same
// record taken from a file and from bytes in memory.
#include "db/Curves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ByteFile.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using Kind = CurveStep::Kind;

CurveRecord Record(uint8_t kind, uint8_t entries, std::vector<float> body) {
  CurveRecord c;
  c.frameKind = kind;
  c.verticalMin = 1;
  c.verticalMax = 1000;
  c.horizontalMin = 10;
  c.horizontalMax = 1e5f;
  c.entryCount = entries;
  c.body = std::move(body);
  return c;
}

// The steps of a reading, one letter each: P a point (p when it starts a
// curve), Z a 0 left out, S a separator, L a label, F the last label, E the
// end; the entry number after each.
std::string Steps(CurveCursor& in) {
  std::string out;
  while (const auto s = in.Next()) {
    static const char kLetters[] = {'P', 'Z', 'S', 'L', 'F', 'E'};
    char letter = kLetters[static_cast<int>(s->kind)];
    if (s->kind == Kind::kPoint && s->startsCurve) letter = 'p';
    out += letter + std::to_string(s->entry) + " ";
  }
  return out;
}

TEST(CurveCursor, ReadsEachSchemeAsTheGraphScreenDoes) {
  const struct {
    const char* what;
    CurveRecord record;
    const char* steps;
    size_t singles;  // taken by the reading
  } cases[] = {
      {"linear points", Record(3, 3, {-5, 0, 0, 2, -1, -3}), "p1 P2 P3 ", 6},
      {"log x: a 0 is a point the mapping drops", Record(5, 2, {0, 50, 20, 60}), "p1 P2 ", 4},
      {"a kind no graph draws reads as points", Record(2, 2, {1, 2, 3, 4}), "p1 P2 ", 4},
      {"no entries", Record(8, 0, {7}), "", 0},
      {"a family of two curves",
       Record(8, 4, {20, 5, 30, 6, 1, 0.5f, 25e3f, 20, 7, 40, 8, 50e3f}), "p1 P2 S3 L3 p3 P4 F4 ", 12},
      {"a separator as the last entry", Record(8, 2, {20, 5, 1, 0.5f, 25e3f, 20, 7, 50e3f}),
       "p1 S2 L2 p2 F2 ", 8},
      {"a 0 inside is left out, no separator", Record(8, 3, {20, 5, 0, 9, 30, 6}), "p1 Z2 P3 ", 6},
      {"the first point may lie below the minima or at 0", Record(1, 2, {0, 0.5f, 20, 5}), "p1 P2 ", 4},
      {"a negative first point ends the record", Record(8, 3, {-1, 5, 20, 5, 30, 6}), "E1 ", 2},
      {"a negative point ends it", Record(6, 3, {20, 5, 30, -6, 40, 7}), "p1 E2 ", 4},
      {"a negative point after a separator ends it, legend unfinished",
       Record(8, 3, {20, 5, 1, 0.5f, 25e3f, -20, 7, 40, 8}), "p1 S2 L2 E2 ", 7},
      {"after a separator a low point starts the curve",
       Record(10, 2, {20, 5, 1, 0.5f, 25e3f, 1, 0.5f, 50e3f}), "p1 S2 L2 p2 F2 ", 8},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = EncodeCurve(c.record);
    CurveCursor in(bytes);
    EXPECT_EQ(Steps(in), c.steps) << c.what;
    EXPECT_EQ(in.Offset(), kCurveHeaderSize + 4 * c.singles) << c.what;
    EXPECT_FALSE(in.Next().has_value()) << c.what;
    EXPECT_LE(c.singles, CurveMaxBodySingles(c.record.entryCount)) << c.what;
  }
}

TEST(CurveCursor, ValuesPastTheBytesReadAsZerosAndAreTold) {
  // A family whose last label is missing, and one cut inside a single.
  std::vector<uint8_t> bytes = EncodeCurve(Record(8, 2, {20, 5, 1, 0.5f, 25e3f, 20, 7, 50e3f}));
  bytes.resize(bytes.size() - 4);
  CurveCursor in(bytes);
  std::vector<bool> pastEnd;
  float last = -1;
  while (const auto s = in.Next()) {
    pastEnd.push_back(in.PastEnd());
    last = s->label;
  }
  EXPECT_EQ(pastEnd, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(last, 0);

  // The bytes of a cut single that exist are kept: 2.0f is 00 00 00 40, so
  // its first three bytes and a zero read back as 0.
  bytes = EncodeCurve(Record(3, 1, {2, 2}));
  bytes.pop_back();
  CurveCursor cut(bytes);
  const auto s = cut.Next();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->x, 2);
  EXPECT_EQ(s->y, 0);
  EXPECT_TRUE(cut.PastEnd());

  // Three bytes of a record: a header of zeros after the kind, no entries.
  const uint8_t three[] = {8, 1, 2};
  CurveCursor header(three);
  EXPECT_EQ(header.Header().frameKind, 8);
  EXPECT_EQ(header.Header().entryCount, 0);
  EXPECT_FALSE(header.Next().has_value());
  EXPECT_TRUE(header.PastEnd());
}

TEST(ReadCurveRecord, KeepsTheValuesTheReadingTakesThatExist) {
  const CurveRecord family = Record(8, 2, {20, 5, 1, 0.5f, 25e3f, 20, 7, 50e3f});
  std::vector<uint8_t> bytes = EncodeCurve(family);
  // The next record's bytes follow; the reading stops before them.
  const std::vector<uint8_t> next = EncodeCurve(Record(3, 1, {4, 4}));
  bytes.insert(bytes.end(), next.begin(), next.end());
  bool whole = false;
  EXPECT_EQ(ReadCurveRecord(bytes, &whole), family);
  EXPECT_TRUE(whole);

  bytes.resize(kCurveHeaderSize + 4 * 6 + 2);  // cut inside the second curve's first point
  CurveRecord cut = family;
  cut.body.resize(6);
  EXPECT_EQ(ReadCurveRecord(bytes, &whole), cut);
  EXPECT_FALSE(whole);

  // A negative point ends the record: what follows it is not the record's.
  const CurveRecord ended = Record(8, 3, {20, 5, 30, -6, 40, 7});
  CurveRecord taken = ended;
  taken.body.resize(4);
  EXPECT_EQ(ReadCurveRecord(EncodeCurve(ended)), taken);
}

TEST(ReadCurveBytes, AFileAndItsBytesInMemoryGiveTheSameRecords) {
  testsupport::FixtureDb fx;
  std::vector<uint8_t> file = {0};
  for (const CurveRecord& c : {Record(8, 2, {20, 5, 1, 0.5f, 25e3f, 20, 7, 50e3f}), Record(3, 200, {1, 2})}) {
    const std::vector<uint8_t> bytes = EncodeCurve(c);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  fx.WriteRaw("curves", file);
  ByteFile f;
  ASSERT_TRUE(f.Open(fx.Path("curves")));
  const int64_t size = static_cast<int64_t>(file.size());
  for (int64_t offset : {int64_t{-3}, int64_t{0}, int64_t{1}, int64_t{1 + 18 + 32}, size - 5, size, size + 9}) {
    const std::vector<uint8_t> read = ReadCurveBytes(f, offset);
    const std::span<const uint8_t> held = CurveBytesAt(file, offset);
    EXPECT_EQ(read, std::vector<uint8_t>(held.begin(), held.end())) << offset;
    EXPECT_LE(read.size(), kCurveHeaderSize + 4 * CurveMaxBodySingles(DecodeCurveHeader(read).entryCount));
  }
  // Before the file or past its end: an all-zero record.
  EXPECT_EQ(ReadCurveRecord(CurveBytesAt(file, -3)), CurveRecord{});
  EXPECT_EQ(ReadCurveRecord(CurveBytesAt(file, size)), CurveRecord{});
}

TEST(AxisSchemeOf, NamesTheKindsOfEachScheme) {
  std::vector<int> linear, logX, logXY;
  for (int kind = 0; kind <= 255; ++kind) {
    switch (AxisSchemeOf(kind)) {
      case AxisScheme::kLinear: linear.push_back(kind); break;
      case AxisScheme::kLogX: logX.push_back(kind); break;
      case AxisScheme::kLogXY: logXY.push_back(kind); break;
      case AxisScheme::kNone: break;
    }
  }
  EXPECT_EQ(linear, (std::vector<int>{3, 7, 11}));
  EXPECT_EQ(logX, (std::vector<int>{4, 5}));
  EXPECT_EQ(logXY, (std::vector<int>{1, 6, 8, 9, 10}));
}

}  // namespace
}  // namespace db
