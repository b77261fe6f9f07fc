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
// padded to a whole header and cut to whole singles.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "db/Records.h"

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
  CheckCurve(std::span<const uint8_t>(data, size));
  // An empty span from an empty buffer carries no pointer at all.
  if (size == 0) CheckCurve(std::span<const uint8_t>());
  return 0;
}
