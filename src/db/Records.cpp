// Field-by-field decoding and encoding of the fixed database records.
//
// Every field is assembled from its little-endian bytes, so the layouts hold
// on any host and no packed struct is ever laid over a buffer. Each encoder
// is the exact inverse of its decoder: decoding what an encoder wrote gives
// the record back unchanged.
#include "db/Records.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace db {

// ---- material.db1 ----------------------------------------------------------

namespace {

// Offsets of the singles from initialPermeability to specificGravity, in
// record order; the decoder and the encoder walk the same list.
constexpr int kFirstSingle = 8;
constexpr int kSingleCount = 14;
constexpr int kLossFactorTemp = 64;
constexpr int kCurieTemperature = 66;
constexpr int kCurveOffsets = 68;
constexpr int kMaterialNotesOffset = 108;

// The singles of a record in file order (const or not, as the record is).
template <typename Record>
auto MaterialSingles(Record& m) {
  const auto singles = std::array{
      &m.initialPermeability, &m.initialPermeabilityFreq, &m.maximumPermeability,
      &m.saturationFluxDensity, &m.saturationFieldStrength, &m.coerciveForce,
      &m.residualFluxDensity, &m.frequencyMin, &m.frequencyMax,
      &m.relativeLossFactor, &m.lossFactorFreq, &m.disaccommodationFactor,
      &m.volumeResistivity, &m.specificGravity};
  static_assert(singles.size() == kSingleCount);
  return singles;
}

}  // namespace

MaterialRecord DecodeMaterial(std::span<const uint8_t, kMaterialRecordSize> bytes) {
  const uint8_t* p = bytes.data();
  MaterialRecord m;
  m.vendorCode = p[0];
  m.typeCode = p[1];
  m.nameIndex = p[2];
  std::memcpy(m.reserved.data(), p + 3, m.reserved.size());
  auto singles = MaterialSingles(m);
  for (int i = 0; i < kSingleCount; ++i) *singles[i] = LoadSingle(p + kFirstSingle + 4 * i);
  m.lossFactorTemp = LoadInt16(p + kLossFactorTemp);
  m.curieTemperature = LoadInt16(p + kCurieTemperature);
  for (int k = 0; k < kCurveCount; ++k) m.curveOffset[k] = LoadInt32(p + kCurveOffsets + 4 * k);
  m.notesOffset = LoadInt16(p + kMaterialNotesOffset);
  return m;
}

std::array<uint8_t, kMaterialRecordSize> EncodeMaterial(const MaterialRecord& m) {
  std::array<uint8_t, kMaterialRecordSize> out{};
  uint8_t* p = out.data();
  p[0] = m.vendorCode;
  p[1] = m.typeCode;
  p[2] = m.nameIndex;
  std::memcpy(p + 3, m.reserved.data(), m.reserved.size());
  const auto singles = MaterialSingles(m);
  for (int i = 0; i < kSingleCount; ++i) StoreSingle(p + kFirstSingle + 4 * i, *singles[i]);
  StoreInt16(p + kLossFactorTemp, m.lossFactorTemp);
  StoreInt16(p + kCurieTemperature, m.curieTemperature);
  for (int k = 0; k < kCurveCount; ++k) StoreInt32(p + kCurveOffsets + 4 * k, m.curveOffset[k]);
  StoreInt16(p + kMaterialNotesOffset, m.notesOffset);
  return out;
}

// ---- core.db1 --------------------------------------------------------------

CoreRecord DecodeCore(std::span<const uint8_t, kCoreRecordSize> bytes) {
  const uint8_t* p = bytes.data();
  CoreRecord c;
  c.matVendorCode = p[0];
  c.matTypeCode = p[1];
  c.matNameIndex = p[2];
  c.formCode = p[3];
  c.pathLength = LoadInt16(p + 4);
  c.effectiveArea = LoadInt16(p + 6);
  c.minimumArea = LoadInt16(p + 8);
  c.effectiveVolume = LoadInt16(p + 10);
  c.weight = LoadInt16(p + 12);
  c.figureNumber = LoadInt16(p + 14);
  c.inductanceFactor = LoadSingle(p + 16);
  c.partNumberOffset = LoadInt32(p + 20);
  c.notesOffset = LoadInt32(p + 24);
  c.partNumberLength = p[28];
  c.notesLength = p[29];
  c.dimensionRecord = LoadInt16(p + 30);
  c.alTolerancePlus = p[32];
  c.alToleranceMinus = p[33];
  c.bobbinNumber = LoadInt16(p + 34);
  return c;
}

std::array<uint8_t, kCoreRecordSize> EncodeCore(const CoreRecord& c) {
  std::array<uint8_t, kCoreRecordSize> out{};
  uint8_t* p = out.data();
  p[0] = c.matVendorCode;
  p[1] = c.matTypeCode;
  p[2] = c.matNameIndex;
  p[3] = c.formCode;
  StoreInt16(p + 4, c.pathLength);
  StoreInt16(p + 6, c.effectiveArea);
  StoreInt16(p + 8, c.minimumArea);
  StoreInt16(p + 10, c.effectiveVolume);
  StoreInt16(p + 12, c.weight);
  StoreInt16(p + 14, c.figureNumber);
  StoreSingle(p + 16, c.inductanceFactor);
  StoreInt32(p + 20, c.partNumberOffset);
  StoreInt32(p + 24, c.notesOffset);
  p[28] = c.partNumberLength;
  p[29] = c.notesLength;
  StoreInt16(p + 30, c.dimensionRecord);
  p[32] = c.alTolerancePlus;
  p[33] = c.alToleranceMinus;
  StoreInt16(p + 34, c.bobbinNumber);
  return out;
}

// ---- core.db2 --------------------------------------------------------------

// Eight int16 dimensions A..H, then a (plus, minus) tolerance byte pair per
// letter in letter order.
DimensionRecord DecodeDimensions(std::span<const uint8_t, kDimensionRecordSize> bytes) {
  const uint8_t* p = bytes.data();
  DimensionRecord d;
  for (int i = 0; i < 8; ++i) {
    d.dim[i] = LoadInt16(p + 2 * i);
    d.tolPlus[i] = p[16 + 2 * i];
    d.tolMinus[i] = p[17 + 2 * i];
  }
  return d;
}

std::array<uint8_t, kDimensionRecordSize> EncodeDimensions(const DimensionRecord& d) {
  std::array<uint8_t, kDimensionRecordSize> out{};
  uint8_t* p = out.data();
  for (int i = 0; i < 8; ++i) {
    StoreInt16(p + 2 * i, d.dim[i]);
    p[16 + 2 * i] = d.tolPlus[i];
    p[17 + 2 * i] = d.tolMinus[i];
  }
  return out;
}

// ---- material.db2 ----------------------------------------------------------

CurveRecord DecodeCurve(std::span<const uint8_t> bytes) {
  uint8_t header[kCurveHeaderSize] = {};
  // An empty span may have no data pointer at all, and memcpy must never be
  // handed a null pointer, even for no bytes.
  if (!bytes.empty()) std::memcpy(header, bytes.data(), std::min(bytes.size(), sizeof header));
  CurveRecord c;
  c.frameKind = header[0];
  c.verticalMin = LoadSingle(header + 1);
  c.verticalMax = LoadSingle(header + 5);
  c.horizontalMin = LoadSingle(header + 9);
  c.horizontalMax = LoadSingle(header + 13);
  c.entryCount = header[17];
  if (bytes.size() > kCurveHeaderSize) {
    const size_t singles = (bytes.size() - kCurveHeaderSize) / 4;
    c.body.reserve(singles);
    for (size_t i = 0; i < singles; ++i)
      c.body.push_back(LoadSingle(bytes.data() + kCurveHeaderSize + 4 * i));
  }
  return c;
}

std::vector<uint8_t> EncodeCurve(const CurveRecord& c) {
  std::vector<uint8_t> out(kCurveHeaderSize + 4 * c.body.size());
  uint8_t* p = out.data();
  p[0] = c.frameKind;
  StoreSingle(p + 1, c.verticalMin);
  StoreSingle(p + 5, c.verticalMax);
  StoreSingle(p + 9, c.horizontalMin);
  StoreSingle(p + 13, c.horizontalMax);
  p[17] = c.entryCount;
  for (size_t i = 0; i < c.body.size(); ++i) StoreSingle(p + kCurveHeaderSize + 4 * i, c.body[i]);
  return out;
}

}  // namespace db
