// The range criteria of the core screens as their range editors show them:
// the title, the mask both values are drawn in and the units. The mask also
// limits what the editor takes (a number it cannot show is refused, see
// ui::EditRange), so the selection menu, the miscellaneous menu and the
// query command all read it from here.
#pragma once

#include <array>
#include <cstddef>

#include "catalogue/CorePasses.h"

namespace catalogue {

struct RangeEditorLook {
  const char* title;  // a dimension's is followed by its letter
  const char* mask;
  const char* units;
};

// "7- lm" to "B- weight" of the selection menu, in RangeValue order.
inline constexpr std::array<RangeEditorLook, 5> kValueRangeLooks = {{
    {"lm - magnetic path length", "###.#", "cm   "},
    {"Ae - effective area", "##.##", "cm^2 "},
    {"Ve - volume", "###.#", "cm^3 "},
    {"Al - inductance factor", "#.##^^^^", "H / (1 turn)^2"},
    {"wt - weight", "###.#", "grams"},
}};
static_assert(static_cast<size_t>(RangeValue::kWeight) + 1 == kValueRangeLooks.size());

constexpr const RangeEditorLook& ValueRangeLook(RangeValue value) {
  return kValueRangeLooks[static_cast<size_t>(value)];
}

// "5- Dimensions", after the letter is chosen.
inline constexpr RangeEditorLook kDimensionLook{"Dimension ", "###.##", "mm   "};
// "3 - Window Area" and "5 - Ae*Aw Product" of "C- Miscellaneous".
inline constexpr RangeEditorLook kWindowAreaLook{"Window Area", "###.##", "cm^2 "};
inline constexpr RangeEditorLook kAeAwLook{"Ae*Aw Product", "###.###", "cm^4 "};

}  // namespace catalogue
