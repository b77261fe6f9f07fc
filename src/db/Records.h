// The fixed records of the database files, decoded field by field from their
// little-endian bytes, and encoded back the same way for corvane-db and the
// test fixtures.
//
//   material.db1  MaterialRecord, 110 bytes
//   core.db1      CoreRecord, 36 bytes (the last record is the trailer)
//   core.db2      DimensionRecord, 32 bytes
//   material.db2  CurveRecord, variable length at the offsets material.db1 gives
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace db {

constexpr int kMaterialRecordSize = 110;
constexpr int kCoreRecordSize = 36;
constexpr int kDimensionRecordSize = 32;
constexpr int kCurveCount = 10;

struct MaterialRecord {
  uint8_t vendorCode = 0;            // index into vendorNames
  uint8_t typeCode = 0;              // index into typeNames
  uint8_t nameIndex = 0;             // word number in vendorMaterialNames
  std::array<uint8_t, 5> reserved{}; // never read
  float initialPermeability = 0;
  float initialPermeabilityFreq = 0;   // Hz
  float maximumPermeability = 0;
  float saturationFluxDensity = 0;     // gauss
  float saturationFieldStrength = 0;   // oersted
  float coerciveForce = 0;             // oersted
  float residualFluxDensity = 0;       // gauss
  float frequencyMin = 0;              // Hz
  float frequencyMax = 0;              // Hz
  float relativeLossFactor = 0;        // 1E-6
  float lossFactorFreq = 0;            // Hz
  float disaccommodationFactor = 0;    // 1E-6
  float volumeResistivity = 0;         // ohm-cm
  float specificGravity = 0;
  int16_t lossFactorTemp = 0;          // deg C
  int16_t curieTemperature = 0;        // deg C
  std::array<int32_t, kCurveCount> curveOffset{};  // material.db2 offsets; 0 = no curve
  int16_t notesOffset = -1;            // material.db3 offset; negative = no note

  bool operator==(const MaterialRecord&) const = default;
};

struct CoreRecord {
  uint8_t matVendorCode = 0;
  uint8_t matTypeCode = 0;
  uint8_t matNameIndex = 0;
  uint8_t formCode = 0;
  int16_t pathLength = 0;        // lm, 0.01 cm
  int16_t effectiveArea = 0;     // Ae, 0.001 cm^2
  int16_t minimumArea = 0;       // 0.001 cm^2
  int16_t effectiveVolume = 0;   // Ve, 0.01 cm^3
  int16_t weight = 0;            // > 0: 0.01 g; < 0: 0.1 g
  int16_t figureNumber = 0;      // FIGURES.db1 figure; 0 = none
  float inductanceFactor = 0;    // Al, H per turn squared
  int32_t partNumberOffset = 0;  // core.db3
  int32_t notesOffset = 0;       // core.db3
  uint8_t partNumberLength = 0;
  uint8_t notesLength = 0;
  int16_t dimensionRecord = 0;   // core.db2 record number
  uint8_t alTolerancePlus = 0;   // whole percent
  uint8_t alToleranceMinus = 0;  // whole percent; 255 with plus 0 = Al is a minimum
  int16_t bobbinNumber = 0;      // > 0: a matching bobbin

  bool operator==(const CoreRecord&) const = default;
};

// Dimensions A to H, indexed 0-7 by letter. A value of 0 means the dimension
// does not exist; > 0 counts 0.001 mm, < 0 counts 0.01 mm. Tolerances count
// 0.1 %; 255 in tolPlus marks a maximum, 255 in tolMinus a minimum.
struct DimensionRecord {
  std::array<int16_t, 8> dim{};
  std::array<uint8_t, 8> tolPlus{};
  std::array<uint8_t, 8> tolMinus{};

  bool operator==(const DimensionRecord&) const = default;
};

// Where the fields of a MaterialRecord lie in its 110 bytes. The decoder, the
// encoder and the field readers of MaterialBytes all take them from here. The
// fourteen singles from initialPermeability to specificGravity follow one
// another from kFirstSingle in the order MaterialRecord declares them.
namespace material_field {
constexpr int kVendorCode = 0;
constexpr int kTypeCode = 1;
constexpr int kNameIndex = 2;
constexpr int kFirstSingle = 8;
constexpr int kSingleCount = 14;
constexpr int kLossFactorTemp = 64;
constexpr int kCurieTemperature = 66;
constexpr int kCurveOffsets = 68;
constexpr int kNotesOffset = 108;
}  // namespace material_field

// Where the fields of a CoreRecord lie in its 36 bytes. The decoder, the
// encoder and the field readers of CoreBytes all take them from here.
namespace core_field {
constexpr int kMatVendorCode = 0;
constexpr int kMatTypeCode = 1;
constexpr int kMatNameIndex = 2;
constexpr int kFormCode = 3;
constexpr int kPathLength = 4;
constexpr int kEffectiveArea = 6;
constexpr int kMinimumArea = 8;
constexpr int kEffectiveVolume = 10;
constexpr int kWeight = 12;
constexpr int kFigureNumber = 14;
constexpr int kInductanceFactor = 16;
constexpr int kPartNumberOffset = 20;
constexpr int kNotesOffset = 24;
constexpr int kPartNumberLength = 28;
constexpr int kNotesLength = 29;
constexpr int kDimensionRecord = 30;
constexpr int kAlTolerancePlus = 32;
constexpr int kAlToleranceMinus = 33;
constexpr int kBobbinNumber = 34;
}  // namespace core_field

MaterialRecord DecodeMaterial(std::span<const uint8_t, kMaterialRecordSize> bytes);
std::array<uint8_t, kMaterialRecordSize> EncodeMaterial(const MaterialRecord& m);

CoreRecord DecodeCore(std::span<const uint8_t, kCoreRecordSize> bytes);
std::array<uint8_t, kCoreRecordSize> EncodeCore(const CoreRecord& c);

DimensionRecord DecodeDimensions(std::span<const uint8_t, kDimensionRecordSize> bytes);
std::array<uint8_t, kDimensionRecordSize> EncodeDimensions(const DimensionRecord& d);

// The fixed part of a curve record of material.db2: the frame kind, the axis
// limits and the entry count N.
struct CurveHeader {
  uint8_t frameKind = 0;
  float verticalMin = 0, verticalMax = 0;
  float horizontalMin = 0, horizontalMax = 0;
  uint8_t entryCount = 0;
};

// A curve record as the file holds it: the header and the raw body that
// follows the count (pairs of singles, with a label single after each
// separator and possibly a last label). db/Curves.h reads the body the way
// the graph screen does.
struct CurveRecord {
  uint8_t frameKind = 0;
  float verticalMin = 0, verticalMax = 0;
  float horizontalMin = 0, horizontalMax = 0;
  uint8_t entryCount = 0;
  std::vector<float> body;  // every single after the count byte, in order

  bool operator==(const CurveRecord&) const = default;
};

// The stored scales, decoded in single precision. A dimension counts 0.001 mm
// when 0 or above and 0.01 mm when negative (0 is "no such dimension"); a
// weight counts 0.01 g when 0 or above and 0.1 g when negative.
// The divisor is looked up by the sign before the one division, so the passes
// decode without a jump whose way depends on the sign of each stored value
// (compilers turn a choice between two divisors into such a jump).
inline float DimensionMm(int16_t stored) {
  static constexpr float kDivisor[2] = {1000.0f, -100.0f};
  return static_cast<float>(stored) / kDivisor[stored < 0];
}
inline float WeightGrams(int16_t stored) {
  static constexpr float kDivisor[2] = {100.0f, -10.0f};
  return static_cast<float>(stored) / kDivisor[stored < 0];
}

// Encodes a curve record; `body` is written as it stands.
std::vector<uint8_t> EncodeCurve(const CurveRecord& c);

// The fixed part of a curve record: frame kind, four axis limits, count.
constexpr int kCurveHeaderSize = 18;
// The most singles a body of `entryCount` entries can hold. The first entry
// is a point (a pair); every later one may be a separator, its label and the
// next curve's first point counted together (five singles); one last label
// may follow: 2 + 5 (N - 1) + 1.
constexpr size_t CurveMaxBodySingles(uint8_t entryCount) {
  return entryCount == 0 ? 1u : 5u * entryCount - 2u;
}
// The header at the start of `bytes`; missing header bytes read as 0.
CurveHeader DecodeCurveHeader(std::span<const uint8_t> bytes);
// Decodes the header and every whole single after it as the body.
CurveRecord DecodeCurve(std::span<const uint8_t> bytes);

// Little-endian field access shared by the decoders and the encoder. They
// are inline because the search passes decode a field of every record.
inline int16_t LoadInt16(const uint8_t* p) {
  const uint16_t u = static_cast<uint16_t>(p[0] | (p[1] << 8));
  return std::bit_cast<int16_t>(u);
}

inline int32_t LoadInt32(const uint8_t* p) {
  const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return std::bit_cast<int32_t>(u);
}

inline float LoadSingle(const uint8_t* p) {
  return std::bit_cast<float>(static_cast<uint32_t>(LoadInt32(p)));
}

inline void StoreInt16(uint8_t* p, int16_t v) {
  const uint16_t u = std::bit_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

inline void StoreInt32(uint8_t* p, int32_t v) {
  const uint32_t u = std::bit_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

inline void StoreSingle(uint8_t* p, float v) { StoreInt32(p, std::bit_cast<int32_t>(v)); }

// The 36 bytes of one core record, read field by field where they lie: a pass
// that tests one field decodes that field and no other. The bytes must stay
// valid while the view is used (a record inside a ByteFile batch, or a copy).
struct CoreBytes {
  const uint8_t* p;

  uint8_t matVendorCode() const { return p[core_field::kMatVendorCode]; }
  uint8_t matTypeCode() const { return p[core_field::kMatTypeCode]; }
  uint8_t matNameIndex() const { return p[core_field::kMatNameIndex]; }
  uint8_t formCode() const { return p[core_field::kFormCode]; }
  int16_t pathLength() const { return LoadInt16(p + core_field::kPathLength); }
  int16_t effectiveArea() const { return LoadInt16(p + core_field::kEffectiveArea); }
  int16_t effectiveVolume() const { return LoadInt16(p + core_field::kEffectiveVolume); }
  int16_t weight() const { return LoadInt16(p + core_field::kWeight); }
  int16_t figureNumber() const { return LoadInt16(p + core_field::kFigureNumber); }
  float inductanceFactor() const { return LoadSingle(p + core_field::kInductanceFactor); }
  int32_t partNumberOffset() const { return LoadInt32(p + core_field::kPartNumberOffset); }
  int32_t notesOffset() const { return LoadInt32(p + core_field::kNotesOffset); }
  uint8_t partNumberLength() const { return p[core_field::kPartNumberLength]; }
  uint8_t notesLength() const { return p[core_field::kNotesLength]; }
  int16_t dimensionRecord() const { return LoadInt16(p + core_field::kDimensionRecord); }
};

// The 110 bytes of one material record, read field by field where they lie,
// as CoreBytes reads a core record.
struct MaterialBytes {
  const uint8_t* p;

  uint8_t vendorCode() const { return p[material_field::kVendorCode]; }
  uint8_t typeCode() const { return p[material_field::kTypeCode]; }
  uint8_t nameIndex() const { return p[material_field::kNameIndex]; }
  // Single `index` of the fourteen (0 = initialPermeability, 13 =
  // specificGravity).
  float single(int index) const { return LoadSingle(p + material_field::kFirstSingle + 4 * index); }
  int16_t curieTemperature() const { return LoadInt16(p + material_field::kCurieTemperature); }
  int16_t notesOffset() const { return LoadInt16(p + material_field::kNotesOffset); }
};

// Dimension `letter` (0-7 for A-H) of the 32 bytes of a dimension record.
inline int16_t StoredDimension(const uint8_t* dimensionBytes, int letter) {
  return LoadInt16(dimensionBytes + 2 * letter);
}

}  // namespace db
