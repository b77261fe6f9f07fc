// The window area Aw of a core.
//
// The outline figure tells which dimensions span the winding space: a round
// hole (toroids), a rectangle C x D, a window of C by half of D less the
// letter that the figure uses for the centre leg (F, E or G), or a rectangle
// plus a round hole. Figures without a formula have no window area (0).
// Everything is in single precision, as the values are shown and sorted.
#include "cores/WindowArea.h"

#include <cstdint>

namespace cores {

namespace {

// A stored dimension in cm: > 0 counts 0.001 mm, < 0 counts 0.01 mm.
float Cm(int16_t stored) {
  return stored >= 0 ? static_cast<float>(stored) / 10000.0f
                     : static_cast<float>(stored) / -1000.0f;
}

// Half a stored dimension in cm, divided in one step so that the radius of a
// round window is exactly what the figure's own arithmetic gives.
float HalfCm(int16_t stored) {
  return stored >= 0 ? static_cast<float>(stored) / 20000.0f
                     : static_cast<float>(stored) / -2000.0f;
}

// pi r^2 with pi taken as 355/113.
float Circle(float r) { return 355.0f * r * r / 113.0f; }

enum class Formula { kNone, kCircle, kRectangle, kHalfDMinusF, kHalfDMinusE, kHalfDMinusG, kSlot };

Formula FormulaOf(int figure) {
  switch (figure) {
    case 1: case 25:
      return Formula::kCircle;
    case 2: case 3: case 4: case 5:
    case 11: case 12: case 13: case 14: case 15:
    case 19: case 20: case 21: case 22: case 23:
    case 36: case 47:
    case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57:
      return Formula::kRectangle;
    case 6: case 7:
    case 16: case 17: case 18: case 24:
    case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35:
    case 37: case 38:
    case 40: case 41: case 42: case 43:
    case 48:
      return Formula::kHalfDMinusF;
    case 8: case 9: case 10: case 44: case 58:
      return Formula::kHalfDMinusE;
    case 45:
      return Formula::kHalfDMinusG;
    case 46: case 59:
      return Formula::kSlot;
    default:
      return Formula::kNone;
  }
}

}  // namespace

float WindowArea(const db::CoreRecord& core, const db::DimensionRecord& dims) {
  // Only the low byte names the figure, as in the index and the browse.
  const int figure = static_cast<uint8_t>(core.figureNumber);
  const float c = Cm(dims.dim[2]);
  const float d = Cm(dims.dim[3]);
  switch (FormulaOf(figure)) {
    case Formula::kCircle:
      return Circle(HalfCm(dims.dim[2]));
    case Formula::kRectangle:
      return c * d;
    case Formula::kHalfDMinusF:
      return c * (d - Cm(dims.dim[5])) / 2.0f;
    case Formula::kHalfDMinusE:
      return c * (d - Cm(dims.dim[4])) / 2.0f;
    case Formula::kHalfDMinusG:
      return c * (d - Cm(dims.dim[6])) / 2.0f;
    case Formula::kSlot:
      return c * d + Circle(HalfCm(dims.dim[2]));
    case Formula::kNone:
      break;
  }
  return 0.0f;
}

}  // namespace cores
