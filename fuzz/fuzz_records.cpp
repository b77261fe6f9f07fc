// The record decoders of the database files on arbitrary bytes.
//
// The fixed records (material.db1, core.db1, core.db2) take the input padded
// with zeros or cut to their size. Every byte of a fixed record belongs to a
// field, so encoding what was decoded must give the same bytes back. The
// comparison is on bytes, not on the records: a single holding a NaN never
// equals itself, but its bits must still survive the round trip.
//
// A curve record takes the input as it stands: the header (missing bytes read
// as 0) and every whole single after it. Encoding it gives the input back,
// padded to a whole header and cut to whole singles. Read as the graph
// screen reads it (db/Curves.h), it keeps the same header and a first part
// of that body, never more than its entry count can hold, and it is whole
// exactly when the cursor never ran past the input.
//
// The layout decoders (db/Layout.h) take the input as a whole file: a note,
// a text or a figure comes from inside it, and a record of it is the bytes
// there padded with zeros.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "db/Curves.h"
#include "db/Layout.h"
#include "db/Records.h"
#include "FuzzSupport.h"

namespace {

template <size_t N>
std::array<uint8_t, N> Fixed(const uint8_t* data, size_t size) {
  std::array<uint8_t, N> bytes{};
  if (size) std::memcpy(bytes.data(), data, std::min(size, N));
  return bytes;
}

void CheckCurve(std::span<const uint8_t> in) {
  const db::CurveRecord c = db::DecodeCurve(in);
  const size_t singles = in.size() > db::kCurveHeaderSize ? (in.size() - db::kCurveHeaderSize) / 4 : 0;
  if (c.body.size() != singles) fuzzsupport::Fail("curve body is not every whole single");

  std::vector<uint8_t> expected(db::kCurveHeaderSize + 4 * singles, 0);
  if (!in.empty()) std::memcpy(expected.data(), in.data(), std::min(in.size(), expected.size()));
  const std::vector<uint8_t> encoded = db::EncodeCurve(c);
  if (encoded != expected) fuzzsupport::Fail("curve encode(decode(bytes)) differs");
  if (db::EncodeCurve(db::DecodeCurve(encoded)) != encoded)
    fuzzsupport::Fail("curve round trip of encoded bytes differs");
}

void CheckReading(std::span<const uint8_t> in) {
  bool whole = false;
  const std::vector<uint8_t> read = db::EncodeCurve(db::ReadCurveRecord(in, &whole));
  const std::vector<uint8_t> all = db::EncodeCurve(db::DecodeCurve(in));
  if (read.size() > all.size() || !std::equal(read.begin(), read.end(), all.begin()))
    fuzzsupport::Fail("the curve as read is not the start of the record as stored");
  db::CurveCursor cursor(in);
  while (cursor.Next()) {
  }
  if (cursor.Offset() > db::kCurveHeaderSize + 4 * db::CurveMaxBodySingles(cursor.Header().entryCount))
    fuzzsupport::Fail("the curve was read past what its entry count can hold");
  if (whole == cursor.PastEnd()) fuzzsupport::Fail("a curve read whole ran past the bytes, or the other way round");
  if (whole && read.size() != cursor.Offset()) fuzzsupport::Fail("a curve read whole lacks some of its values");
}

bool Inside(std::span<const uint8_t> file, std::string_view text) {
  const auto* begin = reinterpret_cast<const char*>(file.data());
  return text.empty() || (text.data() >= begin && text.data() + text.size() <= begin + file.size());
}

void CheckLayout(std::span<const uint8_t> file) {
  const int64_t size = static_cast<int64_t>(file.size());
  for (const int64_t at : {int64_t{-1}, int64_t{0}, int64_t{1}, size - 1, size}) {
    bool whole = false;
    const std::string_view note = db::MaterialNoteAt(file, at, &whole);
    if (!Inside(file, note) || note.size() >= db::kMaterialNoteSize) fuzzsupport::Fail("a note outside the file");
    if (whole && at >= 0 && note.size() != file[static_cast<size_t>(at)]) fuzzsupport::Fail("a whole note cut short");
    const std::string_view text = db::TextAt(file, at, 40, &whole);
    if (!Inside(file, text) || (whole && text.size() != 40)) fuzzsupport::Fail("a text outside the file");
  }
  const int count = std::min(db::DecodeFigureCount(file), 4096);
  for (bool ega : {false, true}) {
    const std::vector<db::FigureEntry> directory = db::DecodeFigureDirectory(file, count, ega);
    if (directory.size() != static_cast<size_t>(count) + 1) fuzzsupport::Fail("a figure directory of another size");
    for (const db::FigureEntry& e : directory)
      if (!Inside(file, db::FigureAt(file, e))) fuzzsupport::Fail("a figure outside the file");
  }
  for (const int64_t r : {int64_t{0}, int64_t{1}, int64_t{2}, size / db::kCoreRecordSize + 1}) {
    const auto record = db::RecordAt<db::kCoreRecordSize>(file, r);
    for (size_t i = 0; i < record.size(); ++i) {
      const int64_t at = (r - 1) * db::kCoreRecordSize + static_cast<int64_t>(i);
      const uint8_t want = r >= 1 && at < size ? file[static_cast<size_t>(at)] : 0;
      if (record[i] != want) fuzzsupport::Fail("a record is not the file's bytes padded with zeros");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    const auto bytes = Fixed<db::kMaterialRecordSize>(data, size);
    const db::MaterialRecord m = db::DecodeMaterial(bytes);
    if (db::EncodeMaterial(m) != bytes) fuzzsupport::Fail("material encode(decode(bytes)) differs");
  }
  {
    const auto bytes = Fixed<db::kCoreRecordSize>(data, size);
    const db::CoreRecord c = db::DecodeCore(bytes);
    if (db::EncodeCore(c) != bytes) fuzzsupport::Fail("core encode(decode(bytes)) differs");
    // The stored scales are total functions of the field.
    (void)db::WeightGrams(c.weight);
  }
  {
    const auto bytes = Fixed<db::kDimensionRecordSize>(data, size);
    const db::DimensionRecord d = db::DecodeDimensions(bytes);
    if (db::EncodeDimensions(d) != bytes) fuzzsupport::Fail("dimension encode(decode(bytes)) differs");
    for (int16_t v : d.dim) (void)db::DimensionMm(v);
  }
  const std::span<const uint8_t> in(data, size);
  CheckCurve(in);
  CheckReading(in);
  CheckLayout(in);
  // An empty span from an empty buffer carries no pointer at all.
  if (size == 0) {
    CheckCurve(std::span<const uint8_t>());
    CheckReading(std::span<const uint8_t>());
    CheckLayout(std::span<const uint8_t>());
  }
  return 0;
}
