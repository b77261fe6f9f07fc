// Reading a curve record of material.db2 the one way the graph screen reads
// it. The graph plots it, corvane-db checks, dumps and copies it, and the
// tests split it into its curves, all through the cursor here.
//
// The record: the frame kind (a byte), yMin, yMax, xMin, xMax (singles), the
// entry count N (a byte), then the entries, each an x, y pair of singles.
// How the entries are read depends on the frame's axes:
//   - one or no logarithmic axis: N points, one after the other;
//   - two logarithmic axes (a record may hold a family of curves): a value
//     below 0 ends the record at once, an entry with a 0 in it is left out,
//     and an entry below xMin or yMin (not the first) is a separator: the
//     label of the curve it ends (a frequency, a single) and the first point
//     of the next curve follow it, the three counting as one entry. When a
//     separator occurred, the last curve's label follows the N entries.
//     The first point of the record, and of a curve after a separator, is a
//     point whatever it is, unless it is below 0.
// So a record of N entries holds at most 5N - 2 singles (CurveMaxBodySingles)
// and has no length of its own: only its reading says where it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "db/Records.h"

namespace db {

class ByteFile;

// How a frame's axes are scaled; kNone for a frame kind no graph draws.
enum class AxisScheme { kNone, kLinear, kLogX, kLogXY };

// 3, 7 and 11 linear; 4 and 5 logarithmic x; 1, 6, 8, 9 and 10 both
// logarithmic; every other kind none.
AxisScheme AxisSchemeOf(int frameKind);
constexpr bool LogX(AxisScheme s) { return s == AxisScheme::kLogX || s == AxisScheme::kLogXY; }
constexpr bool LogY(AxisScheme s) { return s == AxisScheme::kLogXY; }

// One value or pair read from a record's entries.
struct CurveStep {
  enum class Kind {
    kPoint,      // (x, y), a point of the current curve
    kZero,       // (x, y) has a coordinate 0: left out, no separator, no end
    kSeparator,  // (x, y) below a minimum: ends the current curve
    kLabel,      // `label` of the curve the separator before it ended
    kLastLabel,  // `label` of the last curve of a family
    kEnd,        // (x, y) has a coordinate below 0: the record ends here
  };
  Kind kind = Kind::kPoint;
  int entry = 0;             // 1..N, the entry the values belong to
  float x = 0, y = 0;        // a pair's values
  float label = 0;           // a label's value
  bool startsCurve = false;  // a point that begins a curve (the record's first, or after a separator)

  bool IsPair() const { return kind != Kind::kLabel && kind != Kind::kLastLabel; }
};

// Reads a record step by step from its first byte. Bytes past the end of
// `record` read as 0, as every read of the database does past a file's end;
// PastEnd says whether that has happened. The bytes must outlive the cursor.
class CurveCursor {
 public:
  explicit CurveCursor(std::span<const uint8_t> record);

  const CurveHeader& Header() const { return header_; }
  AxisScheme Scheme() const { return scheme_; }
  // The next step; nothing once the record is read to its end.
  std::optional<CurveStep> Next();
  // The offset in the record just past the last value read: the header and
  // every single taken so far.
  size_t Offset() const { return kCurveHeaderSize + 4 * singles_; }
  // Whether the header or a value read so far lay (partly) past the bytes.
  bool PastEnd() const { return Offset() > bytes_.size(); }

 private:
  enum class State { kFirst, kEntries, kLabel, kNextCurve, kLastLabel, kDone };
  float Single();
  CurveStep Pair(int entry);
  std::optional<CurveStep> NextEntry();

  std::span<const uint8_t> bytes_;
  CurveHeader header_;
  AxisScheme scheme_;
  size_t singles_ = 0;
  int entry_ = 0;  // entries begun
  bool separated_ = false;
  State state_ = State::kFirst;
};

// The record at the start of `record` (the file's bytes from the record's
// first one on) as it is read: its header and the singles its reading takes
// that lie in the bytes. `whole`, when given, is set to whether every value
// the reading took was there.
CurveRecord ReadCurveRecord(std::span<const uint8_t> record, bool* whole = nullptr);

// The bytes a record at `offset` of a file can take up, from its first one:
// the header and the most singles of its entry count, cut at the end of the
// file. None for a negative offset, which reads as an all-zero record.
std::span<const uint8_t> CurveBytesAt(std::span<const uint8_t> file, int64_t offset);
std::vector<uint8_t> ReadCurveBytes(const ByteFile& file, int64_t offset);

}  // namespace db
