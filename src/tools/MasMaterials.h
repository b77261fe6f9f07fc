// The materials of a MAS import: what a line of core_materials.ndjson says,
// read into the units of the material record (gauss, oersted, ohm-cm), the
// measured series picked out of its permeability points, and the record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/Writer.h"
#include "tools/MasJson.h"
#include "tools/MasNames.h"

namespace tools::mas {

inline constexpr double kOerstedPerAmpereMetre = 0.0125663706;  // 4 pi / 1000
inline constexpr double kGaussPerTesla = 10000;

struct Pt {
  double x = 0, y = 0;
};

// One point of the initial permeability as MAS gives it, with the
// conditions it was measured at (SI units, degrees C).
struct PermeabilityPoint {
  double value = 0;
  std::optional<double> temperature, frequency, bias, flux;  // bias A/m, flux T
};

// Every point of permeability.initial (one point or a list).
std::vector<PermeabilityPoint> InitialPoints(const Json& material);

// The series the points hold, each measured against one quantity with the
// others fixed, in the order of that quantity; empty when the points hold
// fewer than two values of it. `at` is set to the fixed frequency (for the
// temperature series) where the points give one.
std::vector<Pt> TemperatureSeries(const std::vector<PermeabilityPoint>& points,
                                  std::optional<double>* frequency = nullptr);
std::vector<Pt> FrequencySeries(const std::vector<PermeabilityPoint>& points);
// The bias series: (A/m, permeability), with the zero-bias point when given.
std::vector<Pt> BiasSeries(const std::vector<PermeabilityPoint>& points);
// The flux series: (T, permeability).
std::vector<Pt> FluxSeries(const std::vector<PermeabilityPoint>& points);

// y at x on a series sorted by x, linear between its points and the end
// values beyond them; none for an empty series.
std::optional<double> Interpolate(const std::vector<Pt>& series, double x);

// The "default" modifier of the initial permeability, or nullptr.
const Json* DefaultModifier(const Json& material);

// A BH-cycle list (saturation, remanence, coerciveForce) as (temperature,
// flux density T, field A/m), sorted by temperature.
struct BhPoint {
  double temperature = 0, flux = 0, field = 0;
};
std::vector<BhPoint> BhPoints(const Json& material, const char* key);
// The point at 25 deg C, else the one at the lowest temperature.
std::optional<BhPoint> At25OrLowest(const std::vector<BhPoint>& points);

// The loss methods of the "default" variant of volumetricLosses (or of the
// first variant when there is no default).
std::vector<const Json*> LossMethods(const Json& material);
const Json* LossMethod(const Json& material, const char* method);
// The span of the Steinmetz ranges' frequencies; none without ranges.
std::optional<std::pair<double, double>> SteinmetzSpan(const Json& material);

// The initial permeability at 25 deg C: the temperature series interpolated,
// else the value of the point nearest 25 deg C (the modifiers' value).
double InitialPermeabilityAt25(const Json& material, std::optional<double>* frequency = nullptr);

// The material's record with `code` and its notes (the full MAS name, the
// composition and kind, the maker); the curves are added by AddMasCurves.
db::MaterialEntry MakeMaterialEntry(const Json& material, const MaterialCode& code);

// What the tables are made from.
MaterialId IdOf(const Json& material);

}  // namespace tools::mas
