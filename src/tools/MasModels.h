// The makers' fitting formulas of the MAS data, as core_material.schema.json
// and the makers' data books give them, in SI units (A/m, T, Hz, deg C):
// the permeability modifiers and the loss methods. Each answers none where
// its coefficients are missing or its result is not a number.
#pragma once

#include <optional>

#include "tools/MasJson.h"

namespace tools::mas {

// The permeability at `t` as a multiple of the modifier's value: Magnetics
// 1 + (a + bT + cT^2 + dT^3 + eT^4); Micrometals 1 + v / 100 with v either
// (a + cT + eT^2) / (1 + bT + dT^2) or a (T - 20) 0.0001. Fair-Rite's factor
// is one number, no function of T: none.
std::optional<double> TemperatureFactor(const Json& modifier, double t);

// The permeability at `f` Hz of a material of permeability `mu`: Magnetics
// mu (1 + a + bf + cf^2 + df^3 + ef^4); Micrometals 1 / (a + b f^c) + d.
std::optional<double> FrequencyPermeability(const Json& modifier, double mu, double f);

// The permeability under a DC bias of `h` A/m in per cent of initial:
// Magnetics 1 / (a + b H^c); Micrometals 1 / (a + b H^c) + d.
std::optional<double> BiasPercent(const Json& modifier, double h);

// The amplitude permeability at a peak flux density of `b` T in per cent of
// initial (Micrometals): 1 / (1 / (a + b B^c) + 1 / (d B^e) + 1 / f).
std::optional<double> FluxPercent(const Json& modifier, double b);

// The loss density in mW/cm^3 of a volumetricLosses method at `f` Hz, a
// peak flux density of `b` T and `t` deg C:
//   steinmetz    k f^alpha B^beta (ct0 - ct1 T + ct2 T^2), of the range that
//                holds f (the temperature terms where the range gives them)
//   micrometals  f / (a / B^3 + b / B^2.3 + c / B^1.65) + d f^2 B^2
//   magnetics    a B^b f^c
// (MAS gives the coefficients for W/m^3; 1 W/m^3 is 0.001 mW/cm^3.) None for
// another method or a frequency outside every Steinmetz range.
std::optional<double> LossDensity(const Json& method, double f, double b, double t);

}  // namespace tools::mas
