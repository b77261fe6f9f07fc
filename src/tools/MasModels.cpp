// The makers' permeability and loss formulas of the MAS data.
#include "tools/MasModels.h"

#include <cmath>
#include <string>

namespace tools::mas {

namespace {

// The coefficients of a factor object: a missing one is none.
struct Coefficients {
  // Borrowed from the caller's JSON, so the lookups are valid only while that JSON lives; a null
  // pointer makes every lookup none.
  const Json* o;
  std::optional<double> operator[](const char* name) const { return o ? Number(*o, name) : std::nullopt; }
};

Coefficients Factor(const Json& modifier, const char* name) { return {Find(modifier, name)}; }

// Turns NaN and both infinities into none, which lets the formulas divide and raise to powers
// without testing each denominator first.
std::optional<double> Finite(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// a + b x + c x^2 + d x^3 + e x^4, the missing ones 0; none without a.
std::optional<double> Polynomial(const Coefficients& k, double x) {
  // An "a" of 0 still counts as given; only its absence rejects the polynomial.
  if (!k.o || !k["a"]) return std::nullopt;
  return Finite(*k["a"] + k["b"].value_or(0) * x + k["c"].value_or(0) * x * x +
                k["d"].value_or(0) * x * x * x + k["e"].value_or(0) * x * x * x * x);
}

}  // namespace

std::optional<double> TemperatureFactor(const Json& modifier, double t) {
  const std::string method = String(modifier, "method");
  const Coefficients k = Factor(modifier, "temperatureFactor");
  if (!k.o || !k["a"]) return std::nullopt;
  if (method == "magnetics") {
    const auto v = Polynomial(k, t);
    if (!v) return std::nullopt;
    // Adding 1 to a value Polynomial has already found finite cannot overflow, so no second check
    // is needed.
    return 1 + *v;
  }
  if (method == "micrometals") {
    double v;
    // The presence of "b", even as 0, picks the quotient; without it "c", "d" and "e" are ignored.
    if (k["b"]) {
      v = (*k["a"] + k["c"].value_or(0) * t + k["e"].value_or(0) * t * t) /
          (1 + *k["b"] * t + k["d"].value_or(0) * t * t);
    } else {
      // With a = 100 at 70 degrees, v is 100 * 50 * 0.0001 = 0.5, a factor of 1.005; at 20 degrees
      // the factor is exactly 1.
      v = *k["a"] * (t - 20) * 0.0001;
    }
    return Finite(1 + v / 100);
  }
  return std::nullopt;
}

std::optional<double> FrequencyPermeability(const Json& modifier, double mu, double f) {
  const std::string method = String(modifier, "method");
  const Coefficients k = Factor(modifier, "frequencyFactor");
  if (!k.o) return std::nullopt;
  if (method == "magnetics") {
    const auto v = Polynomial(k, f);
    if (!v) return std::nullopt;
    return Finite(mu * (1 + *v));
  }
  if (method == "micrometals") {
    if (!k["a"] || !k["b"] || !k["c"]) return std::nullopt;
    // The coefficients give the permeability itself, so `mu` plays no part here, unlike the branch
    // above.
    return Finite(1 / (*k["a"] + *k["b"] * std::pow(f, *k["c"])) + k["d"].value_or(0));
  }
  return std::nullopt;
}

std::optional<double> BiasPercent(const Json& modifier, double h) {
  const std::string method = String(modifier, "method");
  const Coefficients k = Factor(modifier, "magneticFieldDcBiasFactor");
  if (!k.o || !k["a"] || !k["b"] || !k["c"]) return std::nullopt;
  // The bias counts by size alone: a negative base under a fractional exponent would give NaN.
  const double v = 1 / (*k["a"] + *k["b"] * std::pow(std::fabs(h), *k["c"]));
  if (method == "magnetics") return Finite(v);
  if (method == "micrometals") return Finite(v + k["d"].value_or(0));
  return std::nullopt;
}

std::optional<double> FluxPercent(const Json& modifier, double b) {
  if (String(modifier, "method") != "micrometals") return std::nullopt;
  const Coefficients k = Factor(modifier, "magneticFluxDensityFactor");
  for (const char* name : {"a", "b", "c", "d", "e", "f"})
    if (!k[name]) return std::nullopt;
  // At b = 0 with a positive "e", 1 / second is infinite and the result a finite 0, which Finite
  // would let through.
  if (b <= 0) return std::nullopt;
  const double first = *k["a"] + *k["b"] * std::pow(b, *k["c"]);
  const double second = *k["d"] * std::pow(b, *k["e"]);
  // The terms combine like parallel resistors, the smallest dominating: 200, 200 and 100 give 50.
  return Finite(1 / (1 / first + 1 / second + 1 / *k["f"]));
}

std::optional<double> LossDensity(const Json& method, double f, double b, double t) {
  const std::string name = String(method, "method");
  // Micrometals and magnetics keep their coefficients on the method object itself, steinmetz in
  // each range.
  const Coefficients k{&method};
  double wattsPerCubicMetre;
  if (name == "steinmetz") {
    const Json* ranges = Array(method, "ranges");
    if (!ranges) return std::nullopt;
    const Json* range = nullptr;
    for (const Json& r : *ranges) {
      const double lo = Number(r, "minimumFrequency").value_or(0);
      const double hi = Number(r, "maximumFrequency").value_or(HUGE_VAL);
      // Both ends are inclusive and a missing limit leaves its side open; a frequency shared by
      // two ranges goes to the first listed.
      if (f >= lo && f <= hi) {
        range = &r;
        break;
      }
    }
    if (!range) return std::nullopt;
    const Coefficients r{range};
    if (!r["k"] || !r["alpha"] || !r["beta"]) return std::nullopt;
    double temperature = 1;
    // The terms apply only when all three are given, otherwise `t` has no effect. With 2, 0.02 and
    // 0.0001 at 100 degrees the factor is 2 - 2 + 1 = 1.
    if (r["ct0"] && r["ct1"] && r["ct2"]) temperature = *r["ct0"] - *r["ct1"] * t + *r["ct2"] * t * t;
    wattsPerCubicMetre = *r["k"] * std::pow(f, *r["alpha"]) * std::pow(b, *r["beta"]) * temperature;
  } else if (name == "micrometals") {
    if (!k["a"] || !k["b"] || !k["c"] || !k["d"] || b <= 0) return std::nullopt;
    wattsPerCubicMetre = f / (*k["a"] / std::pow(b, 3) + *k["b"] / std::pow(b, 2.3) +
                              *k["c"] / std::pow(b, 1.65)) +
                         *k["d"] * f * f * b * b;
  } else if (name == "magnetics") {
    if (!k["a"] || !k["b"] || !k["c"]) return std::nullopt;
    wattsPerCubicMetre = *k["a"] * std::pow(b, *k["b"]) * std::pow(f, *k["c"]);
  } else {
    return std::nullopt;
  }
  // Every branch must leave W/m^3 for this shared conversion: 300000 becomes 300.
  return Finite(wattsPerCubicMetre / 1000);
}

}  // namespace tools::mas
