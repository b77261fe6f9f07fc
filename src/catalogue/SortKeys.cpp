// Key parts of the core and material sort keys.
#include "catalogue/SortKeys.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "db/WindowArea.h"
#include "text/FormatMask.h"

namespace catalogue {

std::string NumberPart(double value, int width) {
  const std::string text = text::NumberText(value);
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

std::string WholeNumberPart(double value, int width) {
  // Below 2^53 every whole double prints exactly; beyond that (no sensible
  // value gets there) the general text will do.
  if (!(std::fabs(value) < 9007199254740992.0)) return NumberPart(value, width);
  const auto whole = static_cast<long long>(value);
  std::string text = (whole >= 0 ? " " : "") + std::to_string(whole);
  const size_t w = static_cast<size_t>(width);
  // A number one digit wider than the field gives up its leading blank,
  // not its last digit: it still sorts after every shorter one.
  if (text.size() == w + 1 && text[0] == ' ') text.erase(0, 1);
  if (text.size() >= w) return text.substr(0, w);
  return std::string(w - text.size(), ' ') + text;
}

std::string OrderedNumberPart(float value) {
  uint32_t bits = std::bit_cast<uint32_t>(value);
  bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  return std::string{static_cast<char>(bits >> 24), static_cast<char>((bits >> 16) & 0xFF),
                     static_cast<char>((bits >> 8) & 0xFF), static_cast<char>(bits & 0xFF)};
}

std::string TextPart(std::string_view text, int width) {
  std::string part(text.substr(0, static_cast<size_t>(width)));
  part.resize(static_cast<size_t>(width), ' ');
  return part;
}

std::string EntryTail(int16_t entry) {
  const auto u = static_cast<uint16_t>(entry);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

int16_t EntryFromTail(std::string_view key) {
  if (key.size() < 2) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(key.data() + key.size() - 2);
  return db::LoadInt16(p);
}

namespace {

std::string CodeByte(uint8_t code) { return std::string(1, static_cast<char>(code)); }

// A dimension in hundredths of a millimetre, whichever scale it is stored
// in: 0.001 mm (>= 0) loses its last digit, 0.01 mm (< 0) loses its sign, so
// 12500 and -1250 are both 1250.
int DimensionHundredths(int16_t stored) { return stored >= 0 ? stored / 10 : -static_cast<int>(stored); }

}  // namespace

std::string CoreKeyPart(int choice, const db::CoreRecord& core, const db::DimensionRecord& dims,
                        std::string_view partNumber) {
  switch (choice) {
    case 1: return TextPart(partNumber, 12);
    case 2: return CodeByte(core.matVendorCode);
    case 3: return CodeByte(core.matTypeCode);
    case 4: return CodeByte(core.matNameIndex);
    case 5: return CodeByte(core.formCode);
    case 6: return WholeNumberPart(core.pathLength, 6);
    case 7: return WholeNumberPart(core.effectiveArea, 6);
    case 8: {
      // Al in 1E-11 H per turn squared, rounded half to even (the default
      // rounding mode), in single precision as everywhere.
      const float scaled = core.inductanceFactor * 1e11f;
      return WholeNumberPart(std::nearbyint(scaled), 12);
    }
    case 9: return WholeNumberPart(std::trunc(50.0f * db::WeightGrams(core.weight)), 8);
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
      return WholeNumberPart(DimensionHundredths(dims.dim[static_cast<size_t>(choice - 10)]), 6);
    case 18: return EntryTail(core.figureNumber);
    case 19: return WholeNumberPart(std::trunc(1000.0f * db::WindowArea(core, dims)), 8);
    case 20: {
      const float product = 10.0f * db::WindowArea(core, dims) * static_cast<float>(core.effectiveArea);
      return WholeNumberPart(std::trunc(product), 9);
    }
    default: return {};
  }
}

std::string MaterialKeyPart(int choice, const db::MaterialRecord& m) {
  switch (choice) {
    case 1: return CodeByte(m.vendorCode);
    case 2: return CodeByte(m.typeCode);
    // The values in their numeric order: as right-aligned decimal texts
    // 12 would sort before 5.5 and 0.2 before 0.15.
    case 3: return OrderedNumberPart(m.initialPermeability);
    case 4: return OrderedNumberPart(m.maximumPermeability);
    case 5: return OrderedNumberPart(m.saturationFluxDensity);
    case 6: return OrderedNumberPart(m.residualFluxDensity);
    case 7: return OrderedNumberPart(m.coerciveForce);
    case 8: return OrderedNumberPart(m.relativeLossFactor);
    case 9: return OrderedNumberPart(m.disaccommodationFactor);
    case 11: return WholeNumberPart(m.curieTemperature, 4);
    default: return {};  // 10 hysteresis constant, 12 maximum frequency: nothing
  }
}

}  // namespace catalogue
