// The window area Aw of a core: the winding space of its form, from the
// formula its outline figure selects and its dimensions C to G.
#pragma once

#include "db/Records.h"

namespace cores {

// Aw in cm^2 for the core and dimension records given; 0 for a figure
// without a formula.
float WindowArea(const db::CoreRecord& core, const db::DimensionRecord& dims);

}  // namespace cores
