// The small dialogue that sets the minimum and maximum of a numeric criterion.
#pragma once

#include <string_view>

#include "cores/CoreSelection.h"

namespace shell { struct App; }

namespace cores {

// Shows `title`, the two values in `mask` and the units; the user moves the
// highlight between them and replaces either. Storing a value sets
// app.changed; Escape clears it; F10 leaves it as it is. The values are
// changed in place and stay changed even after Escape.
void EditRange(shell::App& app, std::string_view title, Range& range, std::string_view mask,
               std::string_view units);

}  // namespace cores
