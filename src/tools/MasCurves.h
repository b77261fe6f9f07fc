// The curves of a MAS material, computed from its own data and the makers'
// formulas (MasModels.h), each in the frame of its curve number with axis
// limits that hold it:
//
//   1  relative loss factor (1E-6) against frequency: mu'' / mu'^2 of the
//      complex permeability, else the points of the lossFactor method
//   3  initial permeability against temperature: the measured series, else
//      the modifier's value times its temperature factor
//   4  amplitude permeability in % of initial against peak flux density
//      (gauss): the measured series, else the flux-density factor
//   5  permeability in % of initial against DC bias (oersted): the measured
//      series, else the DC-bias factor
//   6  permeability against frequency: the real part of the complex
//      permeability, else the measured series, else the frequency factor
//   8  core loss (mW/cm^3) against peak flux density (gauss) at 100 deg C, a
//      family of two or three frequencies of the material's range
//   10 saturation flux density (gauss) against temperature, where MAS gives
//      it at two temperatures or more
//
// No curve where MAS gives neither data nor a formula for it.
#pragma once

#include <vector>

#include "db/Writer.h"
#include "tools/MasJson.h"
#include "tools/MasMaterials.h"

namespace tools::mas {

// The loss family's frequencies for a loss-frequency range [lo, hi] (none:
// 25 kHz to 1 MHz): of 25, 50, 100, 200 and 500 kHz and 1, 2, 5 and 10 MHz,
// those in the range, three at most (the first, third and fifth when more
// than three are), or the range's lower end when none is.
std::vector<double> LossFrequencies(std::optional<std::pair<double, double>> range);

// A linear axis holding lo..hi whose fifths are round: from a multiple of the
// smallest step of 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten that
// holds it in five steps, five steps long.
std::pair<double, double> LinearAxis(double lo, double hi);

// Adds the curves to `entry` (whose record gives the initial permeability
// and saturation they refer to).
void AddMasCurves(const Json& material, db::MaterialEntry& entry);

}  // namespace tools::mas
