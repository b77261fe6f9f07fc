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

// The offsets of db/Records.h; the decoder and the encoder walk the singles
// from initialPermeability to specificGravity in the same list.
constexpr int kFirstSingle = material_field::kFirstSingle;
constexpr int kSingleCount = material_field::kSingleCount;
constexpr int kLossFactorTemp = material_field::kLossFactorTemp;
constexpr int kCurieTemperature = material_field::kCurieTemperature;
constexpr int kCurveOffsets = material_field::kCurveOffsets;
constexpr int kMaterialNotesOffset = material_field::kNotesOffset;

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
  using namespace core_field;
  const uint8_t* p = bytes.data();
  CoreRecord c;
  c.matVendorCode = p[kMatVendorCode];
  c.matTypeCode = p[kMatTypeCode];
  c.matNameIndex = p[kMatNameIndex];
  c.formCode = p[kFormCode];
  c.pathLength = LoadInt16(p + kPathLength);
  c.effectiveArea = LoadInt16(p + kEffectiveArea);
  c.minimumArea = LoadInt16(p + kMinimumArea);
  c.effectiveVolume = LoadInt16(p + kEffectiveVolume);
  c.weight = LoadInt16(p + kWeight);
  c.figureNumber = LoadInt16(p + kFigureNumber);
  c.inductanceFactor = LoadSingle(p + kInductanceFactor);
  c.partNumberOffset = LoadInt32(p + kPartNumberOffset);
  c.notesOffset = LoadInt32(p + kNotesOffset);
  c.partNumberLength = p[kPartNumberLength];
  c.notesLength = p[kNotesLength];
  c.dimensionRecord = LoadInt16(p + kDimensionRecord);
  c.alTolerancePlus = p[kAlTolerancePlus];
  c.alToleranceMinus = p[kAlToleranceMinus];
  c.bobbinNumber = LoadInt16(p + kBobbinNumber);
  return c;
}

std::array<uint8_t, kCoreRecordSize> EncodeCore(const CoreRecord& c) {
  using namespace core_field;
  std::array<uint8_t, kCoreRecordSize> out{};
  uint8_t* p = out.data();
  p[kMatVendorCode] = c.matVendorCode;
  p[kMatTypeCode] = c.matTypeCode;
  p[kMatNameIndex] = c.matNameIndex;
  p[kFormCode] = c.formCode;
  StoreInt16(p + kPathLength, c.pathLength);
  StoreInt16(p + kEffectiveArea, c.effectiveArea);
  StoreInt16(p + kMinimumArea, c.minimumArea);
  StoreInt16(p + kEffectiveVolume, c.effectiveVolume);
  StoreInt16(p + kWeight, c.weight);
  StoreInt16(p + kFigureNumber, c.figureNumber);
  StoreSingle(p + kInductanceFactor, c.inductanceFactor);
  StoreInt32(p + kPartNumberOffset, c.partNumberOffset);
  StoreInt32(p + kNotesOffset, c.notesOffset);
  p[kPartNumberLength] = c.partNumberLength;
  p[kNotesLength] = c.notesLength;
  StoreInt16(p + kDimensionRecord, c.dimensionRecord);
  p[kAlTolerancePlus] = c.alTolerancePlus;
  p[kAlToleranceMinus] = c.alToleranceMinus;
  StoreInt16(p + kBobbinNumber, c.bobbinNumber);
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

CurveHeader DecodeCurveHeader(std::span<const uint8_t> bytes) {
  uint8_t header[kCurveHeaderSize] = {};
  // An empty span may have no data pointer at all, and memcpy must never be
  // handed a null pointer, even for no bytes.
  if (!bytes.empty()) std::memcpy(header, bytes.data(), std::min(bytes.size(), sizeof header));
  CurveHeader h;
  h.frameKind = header[0];
  h.verticalMin = LoadSingle(header + 1);
  h.verticalMax = LoadSingle(header + 5);
  h.horizontalMin = LoadSingle(header + 9);
  h.horizontalMax = LoadSingle(header + 13);
  h.entryCount = header[17];
  return h;
}

CurveRecord DecodeCurve(std::span<const uint8_t> bytes) {
  const CurveHeader h = DecodeCurveHeader(bytes);
  CurveRecord c;
  c.frameKind = h.frameKind;
  c.verticalMin = h.verticalMin;
  c.verticalMax = h.verticalMax;
  c.horizontalMin = h.horizontalMin;
  c.horizontalMax = h.horizontalMax;
  c.entryCount = h.entryCount;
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
