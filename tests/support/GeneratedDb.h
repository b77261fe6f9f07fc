// A large, plausible database made up from a seed, for benchmarks and for
// the tests that run at the format's limits (up to 32,766 cores, the most
// that 16-bit record numbers allow next to the trailer).
//
// The same (coreCount, seed) always gives the same contents, on any host:
// the generator uses its own integer random source, never a library
// distribution.
#pragma once

#include <cstdint>

#include "db/Writer.h"

namespace testsupport {

// Number of figures and of materials that GenerateContents makes.
constexpr int kGeneratedFigureCount = 10;
constexpr int kGeneratedMaterialCount = 12;

// coreCount cores over varied vendors, material types, forms and figures
// 1..kGeneratedFigureCount, with dimensions (some shared between cores),
// part numbers such as "E42/21/15-3C90", and notes on some of them; plus a
// few materials with notes and curves, and simple figure programs.
db::DatabaseContents GenerateContents(int coreCount, uint32_t seed);

}  // namespace testsupport
