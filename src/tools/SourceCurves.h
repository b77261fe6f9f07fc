// The curves of a material in materials.txt: the lines of a "curve N" block
// inside a material, checked against the frame the graph screen draws them
// in, and encoded as the stored curve body.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/Records.h"
#include "tools/SourceText.h"

namespace tools {

// One member of a family of curves: its label (a frequency) and points.
struct FamilyCurve {
  int line = 0;  // the "family" line
  float label = 0;
  std::vector<std::pair<float, float>> points;
};

// A curve while its lines are read.
struct CurveDraft {
  int line = 0;    // the "curve" line
  int number = 0;  // 1-10; 0 for a curve whose number was refused
  std::set<std::string> seen;  // lower-case fields given once so far
  std::optional<int> frame;
  std::optional<std::pair<float, float>> vertical, horizontal;  // lowest, highest
  int pointsLine = 0;  // the last "points" line
  std::vector<std::pair<float, float>> points;
  std::vector<FamilyCurve> family;
  bool bad = false;  // a line of it was refused: no further complaints
};

// Whether a (lower-case) field name is one of a curve's lines.
bool IsCurveField(const std::string& key);

// Applies one line of a curve; a refused line marks the curve bad.
void CurveFieldLine(CurveDraft& c, const SourceLine& line, ErrorList& errors);

// Checks a finished curve and encodes its body; false with the reasons in
// `errors` (and `out` not to be used) when the graphs could not draw it.
bool FinishCurve(const CurveDraft& c, ErrorList& errors, db::CurveRecord& out);

}  // namespace tools
