// Record decoders and encoders: byte positions, little-endian order, and
// exact round trips for values at the edges of each field.
#include "db/Records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace db {
namespace {

TEST(LittleEndianFields, LoadsLowByteFirst) {
  const uint8_t minusOne[2] = {0xFF, 0xFF};
  const uint8_t lowOnly[2] = {0x34, 0x12};
  const uint8_t int32Bytes[4] = {0x78, 0x56, 0x34, 0x12};
  const uint8_t oneAsSingle[4] = {0x00, 0x00, 0x80, 0x3F};
  const uint8_t minusTwo[4] = {0x00, 0x00, 0x00, 0xC0};
  EXPECT_EQ(LoadInt16(minusOne), -1);
  EXPECT_EQ(LoadInt16(lowOnly), 0x1234);
  EXPECT_EQ(LoadInt32(int32Bytes), 0x12345678);
  EXPECT_EQ(LoadSingle(oneAsSingle), 1.0f);
  EXPECT_EQ(LoadSingle(minusTwo), -2.0f);
}

TEST(LittleEndianFields, StoreIsTheInverseOfLoad) {
  for (int16_t v : {int16_t{0}, int16_t{1}, int16_t{-1}, int16_t{-12345}, int16_t{32767},
                    int16_t{-32768}}) {
    uint8_t b[2];
    StoreInt16(b, v);
    EXPECT_EQ(LoadInt16(b), v);
  }
  for (int32_t v : {0, -1, 123456789, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max()}) {
    uint8_t b[4];
    StoreInt32(b, v);
    EXPECT_EQ(LoadInt32(b), v);
  }
  for (float v : {0.0f, -0.0f, 1e-11f, -3.5f, 2.5e-6f, std::numeric_limits<float>::max(),
                  std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
    uint8_t b[4];
    StoreSingle(b, v);
    EXPECT_EQ(LoadSingle(b), v);
    EXPECT_EQ(std::signbit(LoadSingle(b)), std::signbit(v));
  }
  uint8_t b[2];
  StoreInt16(b, -2);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
}

MaterialRecord OddMaterial() {
  MaterialRecord m;
  m.vendorCode = 255;
  m.typeCode = 6;
  m.nameIndex = 254;
  m.reserved = {1, 2, 3, 4, 255};
  m.initialPermeability = 2300.5f;
  m.initialPermeabilityFreq = 1e4f;
  m.maximumPermeability = -1.25f;
  m.saturationFluxDensity = 4800;
  m.saturationFieldStrength = 15;
  m.coerciveForce = 0.01f;
  m.residualFluxDensity = 1e-30f;
  m.frequencyMin = 0.001f;
  m.frequencyMax = 3.4e38f;
  m.relativeLossFactor = 7;
  m.lossFactorFreq = 1e5f;
  m.disaccommodationFactor = 3;
  m.volumeResistivity = 1e8f;
  m.specificGravity = 4.8f;
  m.lossFactorTemp = -40;
  m.curieTemperature = -32768;
  m.curveOffset = {1, -1, 0, 2147483647, -2147483647 - 1, 100, 200, 300, 400, 65536};
  m.notesOffset = -32768;
  return m;
}

TEST(MaterialRecordCodec, RoundTripsEveryField) {
  const MaterialRecord m = OddMaterial();
  const auto bytes = EncodeMaterial(m);
  EXPECT_EQ(DecodeMaterial(bytes), m);
  EXPECT_EQ(EncodeMaterial(DecodeMaterial(bytes)), bytes);
}

TEST(MaterialRecordCodec, FieldsSitAtTheirOffsets) {
  MaterialRecord m;
  m.vendorCode = 3;
  m.typeCode = 1;
  m.nameIndex = 2;
  m.initialPermeability = 1.0f;
  m.specificGravity = -2.0f;
  m.lossFactorTemp = 25;
  m.curieTemperature = 0x0102;
  m.curveOffset[0] = 0x11223344;
  m.curveOffset[9] = 7;
  m.notesOffset = -2;
  const auto b = EncodeMaterial(m);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[11], 0x3F);  // high byte of 1.0f at offset 8
  EXPECT_EQ(b[63], 0xC0);  // high byte of -2.0f at offset 60
  EXPECT_EQ(b[64], 25);
  EXPECT_EQ(b[66], 0x02);
  EXPECT_EQ(b[67], 0x01);
  EXPECT_EQ(b[68], 0x44);
  EXPECT_EQ(b[71], 0x11);
  EXPECT_EQ(b[104], 7);
  EXPECT_EQ(b[108], 0xFE);
  EXPECT_EQ(b[109], 0xFF);
}

CoreRecord OddCore() {
  CoreRecord c;
  c.matVendorCode = 255;
  c.matTypeCode = 255;
  c.matNameIndex = 255;
  c.formCode = 24;
  c.pathLength = -1;
  c.effectiveArea = 32767;
  c.minimumArea = -32768;
  c.effectiveVolume = 1234;
  c.weight = -12345;
  c.figureNumber = 257;
  c.inductanceFactor = 1e-11f;
  c.partNumberOffset = 2147483647;
  c.notesOffset = -5;
  c.partNumberLength = 255;
  c.notesLength = 0;
  c.dimensionRecord = -3;
  c.alTolerancePlus = 0;
  c.alToleranceMinus = 255;
  c.bobbinNumber = -32768;
  return c;
}

TEST(CoreRecordCodec, RoundTripsEveryField) {
  const CoreRecord c = OddCore();
  const auto bytes = EncodeCore(c);
  EXPECT_EQ(DecodeCore(bytes), c);
  EXPECT_EQ(EncodeCore(DecodeCore(bytes)), bytes);
}

TEST(CoreRecordCodec, FieldsSitAtTheirOffsets) {
  std::array<uint8_t, kCoreRecordSize> b{};
  b[0] = 'T';
  b[3] = 6;
  StoreInt16(&b[12], -12345);
  StoreInt16(&b[14], 0x0203);
  StoreInt32(&b[20], 1000);
  StoreInt32(&b[24], 2000);
  b[28] = 10;
  b[29] = 20;
  StoreInt16(&b[30], 5);
  b[32] = 25;
  b[33] = 255;
  StoreInt16(&b[34], 1234);
  const CoreRecord c = DecodeCore(b);
  EXPECT_EQ(c.matVendorCode, 'T');
  EXPECT_EQ(c.formCode, 6);
  EXPECT_EQ(c.weight, -12345);
  EXPECT_EQ(c.figureNumber, 0x0203);
  EXPECT_EQ(c.partNumberOffset, 1000);
  EXPECT_EQ(c.notesOffset, 2000);
  EXPECT_EQ(c.partNumberLength, 10);
  EXPECT_EQ(c.notesLength, 20);
  EXPECT_EQ(c.dimensionRecord, 5);
  EXPECT_EQ(c.alTolerancePlus, 25);
  EXPECT_EQ(c.alToleranceMinus, 255);
  EXPECT_EQ(c.bobbinNumber, 1234);
}

TEST(DimensionRecordCodec, RoundTripsAndInterleavesTolerancePairs) {
  DimensionRecord d;
  d.dim = {4000, -4000, 32767, -32768, 0, 1, -1, 12};
  d.tolPlus = {255, 0, 1, 2, 3, 4, 5, 6};
  d.tolMinus = {0, 255, 11, 12, 13, 14, 15, 255};
  const auto b = EncodeDimensions(d);
  EXPECT_EQ(DecodeDimensions(b), d);
  EXPECT_EQ(LoadInt16(&b[2]), -4000);  // B
  EXPECT_EQ(b[16], 255);               // tolPlusA
  EXPECT_EQ(b[17], 0);                 // tolMinusA
  EXPECT_EQ(b[18], 0);                 // tolPlusB
  EXPECT_EQ(b[19], 255);               // tolMinusB
  EXPECT_EQ(b[30], 6);                 // tolPlusH
  EXPECT_EQ(b[31], 255);               // tolMinusH
}

TEST(CurveRecordCodec, RoundTripsHeaderAndBody) {
  CurveRecord c;
  c.frameKind = 255;
  c.verticalMin = -1;
  c.verticalMax = 1e4f;
  c.horizontalMin = 1e-3f;
  c.horizontalMax = 1e9f;
  c.entryCount = 255;
  c.body = {1, 2, -3, 4.5f, 1e6f};
  const auto bytes = EncodeCurve(c);
  ASSERT_EQ(bytes.size(), size_t{kCurveHeaderSize} + 4 * c.body.size());
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(LoadSingle(&bytes[5]), 1e4f);
  EXPECT_EQ(bytes[17], 255);
  EXPECT_EQ(LoadSingle(&bytes[18]), 1.0f);
  EXPECT_EQ(DecodeCurve(bytes), c);
}

TEST(CurveRecordCodec, ShortBytesDecodeAsZerosAndDropAPartialSingle) {
  CurveRecord c;
  c.frameKind = 6;
  c.verticalMin = 2;
  c.entryCount = 3;
  c.body = {7, 8};
  auto bytes = EncodeCurve(c);
  bytes.pop_back();  // the second body single is now incomplete
  CurveRecord decoded = DecodeCurve(bytes);
  EXPECT_EQ(decoded.body, std::vector<float>{7});
  EXPECT_EQ(decoded.entryCount, 3);

  bytes.resize(4);  // only the kind and three bytes of the first limit
  decoded = DecodeCurve(bytes);
  EXPECT_EQ(decoded.frameKind, 6);
  EXPECT_EQ(decoded.entryCount, 0);
  EXPECT_TRUE(decoded.body.empty());
}

TEST(CurveRecordCodec, NoBytesAtAllDecodeAsAnAllZeroRecord) {
  // A default span has a null data pointer; the decoder must not pass it on
  // (the sanitizer build reports it if it does).
  const std::span<const uint8_t> none;
  ASSERT_EQ(none.data(), nullptr);
  const CurveRecord decoded = DecodeCurve(none);
  EXPECT_EQ(decoded, CurveRecord{});
  EXPECT_EQ(EncodeCurve(decoded), std::vector<uint8_t>(kCurveHeaderSize, 0));
}

}  // namespace
}  // namespace db
