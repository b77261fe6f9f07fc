// The gap model of the MAS import.
#include "tools/MasGaps.h"

#include <cmath>

namespace tools::mas {

namespace {

constexpr double kMu0 = 1.25663706e-6;  // H/m

// g / F of a gap of `g` mm in a leg of `ae` mm^2: its length over the
// spread of its area.
double GapTerm(double g, double ae) {
  const double spread = 1 + g / std::sqrt(ae);
  return g / (spread * spread);
}

}  // namespace

int ColumnsOf(const std::string& family) {
  if (family == "t") return 1;
  if (family == "u" || family == "ur" || family == "ut" || family == "ui" || family == "c") return 2;
  return 3;
}

GapLengths SplitGaps(const std::vector<double>& lengths, int columns) {
  GapLengths g;
  if (columns < 3) {
    g.centre = lengths;
    return g;
  }
  const size_t outer = lengths.size() >= static_cast<size_t>(columns) ? static_cast<size_t>(columns - 1) : 0;
  g.centre.assign(lengths.begin(), lengths.end() - static_cast<long>(outer));
  g.outer.assign(lengths.end() - static_cast<long>(outer), lengths.end());
  return g;
}

double InductanceFactor(double mu, double le, double ae, const GapLengths& gaps) {
  if (!(mu > 0) || !(le > 0) || !(ae > 0)) return 0;
  double path = le / mu;  // mm, the core's reluctance times mu0 Ae
  for (double g : gaps.centre) path += GapTerm(g, ae);
  if (!gaps.outer.empty()) {
    double sum = 0;
    for (double g : gaps.outer) sum += GapTerm(g, ae);
    path += sum / static_cast<double>(gaps.outer.size());
  }
  // mu0 Ae / path, with Ae in m^2 and the path in m.
  return kMu0 * ae * 1e-6 / (path * 1e-3);
}

}  // namespace tools::mas
