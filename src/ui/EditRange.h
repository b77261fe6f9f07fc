// The small dialogue that sets the minimum and maximum of a numeric criterion.
#pragma once

#include <string_view>

namespace ui { struct Console; }

namespace ui {

// Shows `title`, the two values in `mask` and the units; the user moves the
// highlight between them and replaces either. Returns true when it ends on
// F10 after at least one value was stored, false on Escape or when nothing
// was stored. The values are changed in place and stay changed even after
// Escape.
bool EditRange(Console& app, std::string_view title, float& min, float& max, std::string_view mask,
               std::string_view units);

}  // namespace ui
