// The curve lines of materials.txt and the stored curve body.
//
// A curve gives its frame kind, its axes and either its points (over as
// many "points" lines as it likes) or a family of labelled curves. The
// graph screen reads the body as pairs and takes a point below the lowest
// value of a logarithmic axis as the end of a curve, which is what a family
// is stored with between its members; so points that would read that way by
// accident are refused here.
#include "tools/SourceCurves.h"

#include "tools/SourceBlocks.h"
#include "tools/SourceParser.h"

namespace tools {

namespace {

// "x y x y ..." into pairs.
bool ParsePairs(const SourceLine& line, std::string_view text, ErrorList& errors,
                std::vector<std::pair<float, float>>& out) {
  const std::vector<std::string_view> words = SplitWords(text);
  if (words.empty() || words.size() % 2 != 0) {
    errors.Add(line.number, line.key,
               "expects pairs of numbers (horizontal value, vertical value); " +
                   std::to_string(words.size()) + " numbers given");
    return false;
  }
  for (size_t i = 0; i < words.size(); i += 2) {
    const auto x = ParseSingle(words[i]);
    const auto y = ParseSingle(words[i + 1]);
    if (!x || !y) {
      errors.Add(line.number, line.key,
                 Quoted(!x ? words[i] : words[i + 1]) + " is not a number");
      return false;
    }
    out.push_back({*x, *y});
  }
  return true;
}

void CurveField(CurveDraft& c, const SourceLine& line, ErrorList& errors) {
  const std::string key = Lower(line.key);
  // A curve's points may run over several lines, as may its family members.
  if (key != "family" && key != "points" && !FirstTime(c.seen, line, errors)) return;
  if (key == "frame") {
    const auto kind = ParseWhole(line.value, 0, 255);
    if (!kind || AxisSchemeOf(static_cast<int>(*kind)) == AxisScheme::kNone) {
      errors.Add(line.number, line.key,
                 Quoted(line.value) + " is not a frame kind the graphs draw (1, 3-11)");
      return;
    }
    c.frame = static_cast<int>(*kind);
  } else if (key == "vertical" || key == "horizontal") {
    const std::vector<std::string_view> words = SplitWords(line.value);
    std::optional<float> lo, hi;
    if (words.size() == 2) {
      lo = ParseSingle(words[0]);
      hi = ParseSingle(words[1]);
    }
    if (!lo || !hi) {
      errors.Add(line.number, line.key, "expects the lowest and the highest axis value");
      return;
    }
    if (!(*lo < *hi)) {
      errors.Add(line.number, line.key, "the lowest value must be below the highest");
      return;
    }
    (key == "vertical" ? c.vertical : c.horizontal) = std::make_pair(*lo, *hi);
  } else if (key == "points") {
    c.pointsLine = line.number;
    ParsePairs(line, line.value, errors, c.points);
  } else if (key == "family") {
    const size_t colon = line.value.find(':');
    const auto label = colon == std::string_view::npos
                           ? std::nullopt
                           : ParseSingle(Trim(line.value.substr(0, colon)));
    if (!label || *label <= 0) {
      errors.Add(line.number, line.key,
                 "expects a label frequency above 0, a ':' and the curve's points");
      return;
    }
    FamilyCurve f;
    f.line = line.number;
    f.label = *label;
    if (ParsePairs(line, Trim(line.value.substr(colon + 1)), errors, f.points))
      c.family.push_back(std::move(f));
  }
}

// How a curve's frame scales its axes, and the lowest value of each.
struct CurveAxes {
  bool logX = false, logY = false;
  float xMin = 0, yMin = 0;
};

// The axes of a finished curve, once it has all it needs and gives its body
// in one way the frame can show; nullopt with the reason otherwise.
std::optional<CurveAxes> CheckCurveFrame(const CurveDraft& c, ErrorList& errors) {
  if (!c.frame || !c.vertical || !c.horizontal) {
    errors.Add(c.line, !c.frame ? "frame" : (!c.vertical ? "vertical" : "horizontal"),
               "missing in curve " + std::to_string(c.number));
    return std::nullopt;
  }
  const AxisScheme scheme = AxisSchemeOf(*c.frame);
  CurveAxes axes;
  axes.logX = scheme == AxisScheme::kLogX || scheme == AxisScheme::kLogXY;
  axes.logY = scheme == AxisScheme::kLogXY;
  axes.xMin = c.horizontal->first;
  axes.yMin = c.vertical->first;
  if ((axes.logX && axes.xMin <= 0) || (axes.logY && axes.yMin <= 0)) {
    errors.Add(c.line, axes.logX && axes.xMin <= 0 ? "horizontal" : "vertical",
               "a logarithmic axis of frame " + std::to_string(*c.frame) +
                   " needs a lowest value above 0");
    return std::nullopt;
  }
  if (c.points.empty() == c.family.empty()) {
    errors.Add(c.line, "curve",
               "curve " + std::to_string(c.number) +
                   (c.points.empty() ? " has no points" : " gives both points and family lines"));
    return std::nullopt;
  }
  if (!c.family.empty() && scheme != AxisScheme::kLogXY) {
    errors.Add(c.family.front().line, "family",
               "a family of curves needs a frame with two logarithmic axes (1, 6, 8, 9, 10)");
    return std::nullopt;
  }
  if (c.family.size() == 1) {
    errors.Add(c.family.front().line, "family",
               "a family needs at least two curves; give a single curve as points");
    return std::nullopt;
  }
  return axes;
}

// Points a frame would misread: on logarithmic axes a point below the
// lowest axis value reads as the end of a curve, a negative one as the end
// of the plot.
bool CheckCurvePoints(const std::vector<std::pair<float, float>>& points, const CurveAxes& axes,
                      int line, const char* key, ErrorList& errors) {
  for (const auto& [x, y] : points) {
    if ((axes.logX && x <= 0) || (axes.logY && y <= 0)) {
      errors.Add(line, key,
                 "a logarithmic axis cannot show " + SingleText(axes.logX && x <= 0 ? x : y));
      return false;
    }
    if (axes.logY && (x < axes.xMin || y < axes.yMin)) {
      errors.Add(line, key,
                 "point (" + SingleText(x) + ", " + SingleText(y) +
                     ") lies below the lowest axis value and would read as the end of a curve");
      return false;
    }
  }
  return true;
}

void AppendPoints(const std::vector<std::pair<float, float>>& points, std::vector<float>& body) {
  for (const auto& [x, y] : points) {
    body.push_back(x);
    body.push_back(y);
  }
}

// The body of a curve, its points checked: the number of entries it counts,
// or nullopt when a point would be misread.
std::optional<size_t> EncodeCurveBody(const CurveDraft& c, const CurveAxes& axes,
                                      ErrorList& errors, std::vector<float>& body) {
  if (!c.points.empty()) {
    if (!CheckCurvePoints(c.points, axes, c.pointsLine, "points", errors)) return std::nullopt;
    AppendPoints(c.points, body);
    return c.points.size();
  }
  size_t entries = 0;
  for (size_t k = 0; k < c.family.size(); ++k) {
    const FamilyCurve& f = c.family[k];
    if (!CheckCurvePoints(f.points, axes, f.line, "family", errors)) return std::nullopt;
    if (k > 0) {
      // The separator: a point below both minima, then the label of the
      // curve it ends; with the next point it counts as one entry. Half the
      // minima keeps it positive, so no reading of a zero on a logarithmic
      // axis can take it for a point.
      body.push_back(axes.xMin / 2);
      body.push_back(axes.yMin / 2);
      body.push_back(c.family[k - 1].label);
    }
    AppendPoints(f.points, body);
    entries += f.points.size();
  }
  body.push_back(c.family.back().label);
  return entries;
}

}  // namespace

bool IsCurveField(const std::string& key) {
  return key == "frame" || key == "vertical" || key == "horizontal" || key == "points" ||
         key == "family";
}

void CurveFieldLine(CurveDraft& c, const SourceLine& line, ErrorList& errors) {
  const size_t before = errors.count();
  CurveField(c, line, errors);
  if (errors.count() != before) c.bad = true;
}

bool FinishCurve(const CurveDraft& c, ErrorList& errors, db::CurveRecord& out) {
  const std::optional<CurveAxes> axes = CheckCurveFrame(c, errors);
  if (!axes) return false;
  out = {};
  out.frameKind = static_cast<uint8_t>(*c.frame);
  out.verticalMin = c.vertical->first;
  out.verticalMax = c.vertical->second;
  out.horizontalMin = c.horizontal->first;
  out.horizontalMax = c.horizontal->second;
  const std::optional<size_t> entries = EncodeCurveBody(c, *axes, errors, out.body);
  if (!entries) return false;
  if (*entries > 255) {
    errors.Add(c.line, "curve",
               "curve " + std::to_string(c.number) + " has " + std::to_string(*entries) +
                   " points; at most 255 fit");
    return false;
  }
  out.entryCount = static_cast<uint8_t>(*entries);
  return true;
}

}  // namespace tools
