// The inductance factor Al of a MAS core from its material's initial
// permeability, its effective parameters and the gap lengths of its
// gapping (the gap model of data/README.md):
//
//   Al = mu0 / (le / (mui Ae) + sum of the centre column's gaps g / (F Ae)
//                             + the mean of the outer columns' g / (F Ae))
//
// F = (1 + g / sqrt(Ae))^2: a gap's flux spreads its length beyond each
// side of the leg. The outer columns of a three-column core lie side by
// side, their areas together the centre's; a core of one or two columns
// has every gap in series.
#pragma once

#include <string>
#include <vector>

namespace tools::mas {

struct GapLengths {
  std::vector<double> centre;  // mm, in series
  std::vector<double> outer;   // mm, side by side
};

// The columns of a core of the MAS shape family: 1 for a toroid, 2 for the
// U and C families, 3 for the others.
int ColumnsOf(const std::string& family);

// The gaps of a gapping list as MAS orders them (the centre column's first,
// then one for each outer column): with as many gaps as columns or fewer,
// the first is the centre's; a longer list has the centre's gaps as many
// more (a distributed gap). `lengths` in mm.
GapLengths SplitGaps(const std::vector<double>& lengths, int columns);

// Al in H per turn^2; le in mm, ae in mm^2.
double InductanceFactor(double mu, double le, double ae, const GapLengths& gaps);

}  // namespace tools::mas
