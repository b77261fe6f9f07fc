// The frame table of the material graphs; see GraphFrames.h.
#include "graphs/GraphFrames.h"

#include <cmath>

namespace graphs {

namespace {

const std::string kDegreesC = std::string("Temperature,") + '\xF8' + "C";

// Kinds 8, 9 and 10 share their texts: core loss against flux density over
// three, two or three decades of x.
GraphFrame CoreLossFrame(int kind, int nx, int ny, int dx, int dyCga, int dyEga) {
  return {kind, nx, ny, dx, dyCga, dyEga,
          {3, 29, "Core Loss vs Flux Density"},
          {{{11, 4, "Core Loss"}, {12, 5, "mW/cm^3"}}},
          {{{21, 35, "Flux Density"}, {22, 38, "Gauss"}}}};
}

const std::array<GraphFrame, 10>& Frames() {
  static const std::array<GraphFrame, 10> frames = {{
      {1, 4, 3, 75, 40, 70,
       {2, 28, "Relative Loss vs Frequency"},
       {{{11, 5, "Relative Loss"}, {}}},
       {{{21, 35, "Frequency, Hertz"}, {}}}},
      {3, 10, 5, 30, 24, 42,
       {3, 28, "Permeability vs Temperature"},
       {{{12, 5, "Permeability"}, {}}},
       {{{21, 35, kDegreesC}, {}}}},
      {4, 3, 10, 102, 12, 21,
       {3, 22, "Initial Permeability vs AC Flux Density"},
       {{{11, 4, "Permeability"}, {12, 3, "in % of initial"}}},
       {{{21, 35, "AC Flux Density"}, {22, 40, "Gauss"}}}},
      {5, 3, 10, 102, 12, 21,
       {3, 26, "Initial Permeability vs DC Bias"},
       {{{11, 4, "Permeability"}, {12, 3, "in % of initial"}}},
       {{{21, 30, "DC Magnetizing Force"}, {22, 36, "Oersteds"}}}},
      {6, 4, 2, 75, 60, 104,
       {3, 28, "Permeability vs Frequency"},
       {{{9, 5, "Permeability"}, {}}},
       {{{21, 35, "Frequency, Hertz"}, {}}}},
      {7, 10, 10, 30, 12, 21,
       {3, 25, "Flux Density vs Magnetizing Force"},
       {{{11, 4, "Flux Density"}, {12, 7, "Gauss"}}},
       {{{21, 33, "Magnetizing Force"}, {22, 38, "Oersteds"}}}},
      CoreLossFrame(8, 3, 6, 103, 22, 36),
      CoreLossFrame(9, 2, 4, 152, 29, 55),
      CoreLossFrame(10, 3, 4, 103, 29, 55),
      {11, 10, 10, 30, 12, 21,
       {3, 25, "Flux Density vs Temperature"},
       {{{11, 4, "Flux Density"}, {12, 7, "Gauss"}}},
       {{{21, 35, kDegreesC}, {}}}},
  }};
  return frames;
}

}  // namespace

const GraphFrame* FrameOfKind(int kind) {
  for (const GraphFrame& f : Frames())
    if (f.kind == kind) return &f;
  return nullptr;
}

std::array<int, 9> LogSteps(int d) {
  std::array<int, 9> steps{};
  for (size_t k = 0; k < steps.size(); ++k)
    steps[k] = static_cast<int>(std::lround(kLogStepFractions[k] * d));
  return steps;
}

int LogDecade(int d) {
  int sum = 0;
  for (int s : LogSteps(d)) sum += s;
  return sum;
}

}  // namespace graphs
