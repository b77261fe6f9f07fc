// The MAS shape families: for each, the form and figure its cores get and
// how its MAS dimensions make the figure's letters A-H; for the families
// whose letters fit no form's formula, the effective parameters from the MAS
// dimensions themselves.
#include "tools/MasShapes.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/SourceText.h"

namespace tools::mas {

namespace {

// ---------------------------------------------------------------- letters

Letter Scaled(const Shape& s, const char* mas, double factor = 1) {
  Dimension d = s.Get(mas);
  for (std::optional<double>* v : {&d.nominal, &d.minimum, &d.maximum})
    if (*v) **v *= factor;
  return {d, true};
}

Letter Derived(double value) {
  Letter l;
  if (value > 0) l.d.nominal = value;
  l.exact = false;
  return l;
}

std::array<Letter, 8> SameLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B"), Scaled(s, "C"), Scaled(s, "D"),
          Scaled(s, "E"), Scaled(s, "F"), Scaled(s, "G"), Scaled(s, "H")};
}
std::array<Letter, 8> ELetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B"), Scaled(s, "C"), Scaled(s, "D"),
          Scaled(s, "E"), Scaled(s, "F"), {}, {}};
}
std::array<Letter, 8> EfdLetters(const Shape& s) {
  auto l = ELetters(s);
  l[6] = Scaled(s, "F2");
  return l;
}
// MAS gives the round-leg cores' depth as C and the leg's diameter as F.
std::array<Letter, 8> RoundLegLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B"), Scaled(s, "F"), Scaled(s, "D"),
          Scaled(s, "E"), Scaled(s, "C"), {}, {}};
}
std::array<Letter, 8> RmLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B", 2), Scaled(s, "F"), Scaled(s, "D", 2),
          Scaled(s, "E"), Scaled(s, "J"), Scaled(s, "G"), Scaled(s, "H")};
}
std::array<Letter, 8> PqLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B", 2), Scaled(s, "F"), Scaled(s, "D", 2),
          Scaled(s, "E"), Scaled(s, "C"), Scaled(s, "G"), {}};
}
std::array<Letter, 8> PotLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B", 2), Scaled(s, "F"), Scaled(s, "H"),
          Scaled(s, "E"), Scaled(s, "D", 2), Scaled(s, "G"), {}};
}
std::array<Letter, 8> PmLetters(const Shape& s) {
  auto l = PotLetters(s);
  l[6] = {};  // the PM's wide openings are not slots of the pot core formula
  return l;
}
// The EP post's axis is K behind the open front face (a post flush with it,
// K = F/2, where MAS gives none), so C - K in front of the back face; MAS G
// is the width of a slot from the cavity through the back face.
double EpAxisToFront(const Shape& s) { return s.V("K") > 0 ? s.V("K") : s.V("F") / 2; }
std::array<Letter, 8> EpLetters(const Shape& s) {
  const double depth = s.V("C"), front = EpAxisToFront(s);
  return {Scaled(s, "A"), Scaled(s, "B", 2), Scaled(s, "C"), Scaled(s, "F"),
          Scaled(s, "E"), Scaled(s, "D", 2), Derived(depth > front ? depth - front : 0),
          Scaled(s, "G")};
}
std::array<Letter, 8> ToroidLetters(const Shape& s) {
  return {Scaled(s, "A"), Scaled(s, "B"), Scaled(s, "C"), {}, {}, {}, {}, {}};
}
// U and C cores give no leg width: it is what the window leaves of the width.
std::array<Letter, 8> ULetters(const Shape& s) {
  const double a = s.Get("A").Value(), e = s.Get("E").Value();
  return {Scaled(s, "A"), Scaled(s, "B"), Scaled(s, "C"), Scaled(s, "D"),
          Scaled(s, "E"), Derived(a > e && e > 0 ? (a - e) / 2 : 0), {}, {}};
}
// A U core set with its I: B the height of U and I together (MAS B the U's,
// B2 the I's), the window the U's, F the legs' width H, or what the window
// leaves of the width where MAS gives none.
std::array<Letter, 8> UiLetters(const Shape& s) {
  const double a = s.V("A"), b = s.V("B"), i = s.V("B2"), e = s.V("E");
  const Letter legs =
      s.Get("H").Given() ? Scaled(s, "H") : Derived(a > e && e > 0 ? (a - e) / 2 : 0);
  return {Scaled(s, "A"), Derived(b > 0 && i > 0 ? b + i : 0), Scaled(s, "C"), Scaled(s, "D"),
          Scaled(s, "E"), legs, {}, {}};
}

// ---------------------------------------------------------------- effective parameters

constexpr double kPiOver4 = 0.78539816339744830962;

// MAS gives EP-like heights and windows per half; the pair has twice them.

// EPX: the post, F wide, runs from F/2 behind its axis to K in front of it,
// where it meets the front face; G is the slot through the back, where
// given.
std::optional<CoreConstants> EpxFromShape(const Shape& s) {
  const double c = s.V("C"), k = s.V("K");
  return EpxConstants(s.V("A"), 2 * s.V("B"), c, s.V("F"), s.V("E"), 2 * s.V("D"), c - k, k,
                      s.V("G"));
}

// LP: an EP-like pair, its post flush with the front face where MAS gives
// no K, and a slot G wide through the back.
std::optional<CoreConstants> LpFromShape(const Shape& s) {
  const double c = s.V("C");
  return EpConstants(s.V("A"), 2 * s.V("B"), c, s.V("F"), s.V("E"), 2 * s.V("D"),
                     c - EpAxisToFront(s), s.V("G"));
}

// UR: U cores with a round leg. C is the depth and the round leg's diameter
// (subtypes 1 and 2), H the width of the other leg; subtypes 3 and 4 give
// the round legs' diameter as F, subtype 4 their hole as G. The window is
// what the legs leave of the width A, and at least E (MAS gives it as a
// minimum).
std::optional<CoreConstants> UrFromShape(const Shape& s) {
  const double a = s.V("A"), b = s.V("B"), c = s.V("C"), d = s.V("D"), h = s.V("H");
  const double f = s.V("F"), g = s.V("G");
  const Bar rect{c * h, h}, roundC{kPiOver4 * c * c, c}, roundF{kPiOver4 * f * f, f};
  Bar first, second;
  if (s.subtype == "1") first = rect, second = roundC;
  else if (s.subtype == "2") first = second = roundC;
  else if (s.subtype == "3") first = rect, second = roundF;
  else if (s.subtype == "4") first = second = Bar{kPiOver4 * (f * f - g * g), f};
  else return std::nullopt;
  const double e = std::max(s.V("E"), a - first.width - second.width);
  const Bar yoke{(b - d) * c, b - d};
  return FrameConstants(2 * d, e, first, second, yoke, yoke);
}

// UT: a one-piece frame B high round a window D x E, its legs F and A - E -
// F wide, C deep.
std::optional<CoreConstants> UtFromShape(const Shape& s) {
  const double a = s.V("A"), b = s.V("B"), c = s.V("C"), d = s.V("D"), e = s.V("E"), f = s.V("F");
  const double h = (b - d) / 2, other = a - e - f;
  return FrameConstants(d, e, {f * c, f}, {other * c, other}, {h * c, h}, {h * c, h});
}

// UI: a U B high with its window D high, closed by an I B2 thick; legs H
// wide, or what the window E leaves of the width A, and the window what the
// legs leave of it, at least E.
std::optional<CoreConstants> UiFromShape(const Shape& s) {
  const double a = s.V("A"), b = s.V("B"), c = s.V("C"), d = s.V("D"), e = s.V("E");
  const double w = s.V("H") > 0 ? s.V("H") : (a - e) / 2, i = s.V("B2");
  return FrameConstants(d, std::max(e, a - 2 * w), {w * c, w}, {w * c, w}, {(b - d) * c, b - d},
                        {i * c, i});
}

// PQI: a PQ half on an I B2 thick, as a PQ pair whose two back plates are
// the mean of the half's back and the I; the window is the half's.
std::optional<CoreConstants> PqiFromShape(const Shape& s) {
  const double d = s.V("D"), plate = (s.V("B") - d + s.V("B2")) / 2;
  return RmPqConstants(s.V("A"), d + 2 * plate, s.V("F"), d, s.V("E"), s.V("C"), s.V("G"), 0);
}

// Planar EL: the planar E with its oblong centre leg, F wide and F2 long.
std::optional<CoreConstants> ElFromShape(const Shape& s) {
  return ElCoreConstants(s.V("A"), s.V("B"), s.V("C"), s.V("D"), s.V("E"), s.V("F"), s.V("F2"));
}

// ---------------------------------------------------------------- families

constexpr Family kFamilies[] = {
    {"t", "Torroid", "toroid", "Torroid", nullptr, ToroidLetters},
    {"e", "EE", "E core", "EE", nullptr, ELetters},
    {"planarE", "EE", "planar E core", "EE", "planar E", ELetters},
    {"efd", "EE", "EFD core half", "EE", "EFD", EfdLetters},
    {"etd", "ETD", "ETD", "ETD", nullptr, RoundLegLetters},
    {"ec", "EC", "ETD", "EC", nullptr, RoundLegLetters},
    {"er", "Misc", "EER core half", "ETD", "ER", RoundLegLetters},
    {"planarER", "Misc", "ETD", "ETD", "planar ER", RoundLegLetters},
    {"eq", "Misc", "ETD", "ETD", "EQ", RoundLegLetters},
    {"rm", "RM", "RM core", "RM", nullptr, RmLetters},
    {"pq", "PQ", "PQ core", "PQ", nullptr, PqLetters},
    {"p", "POT", "pot core", "POT", nullptr, PotLetters},
    {"pm", "PM", "pot core", "POT", nullptr, PmLetters},
    {"ep", "EP", "EP core", "EP", nullptr, EpLetters},
    {"epx", "EP", "EP core", nullptr, "EPX", SameLetters, EpxFromShape},
    {"u", "CC/UU", "U core", "CC/UU", nullptr, ULetters},
    {"c", "CC/UU", "U core", "CC/UU", "C", ULetters},
    {"ur", "CC/UU", "U core", nullptr, "UR", SameLetters, UrFromShape},
    {"ut", "CC/UU", "U core", nullptr, "UT", SameLetters, UtFromShape},
    {"ui", "CI/UI", "UI core set", nullptr, "UI", UiLetters, UiFromShape},
    {"lp", "Misc", "pot core", nullptr, "LP", SameLetters, LpFromShape},
    {"planarEL", "Misc", "E core", nullptr, "planar EL", SameLetters, ElFromShape},
    {"pqi", "Misc", "PQ core", nullptr, "PQI", SameLetters, PqiFromShape},
};

// The family of a MAS family this import does not know.
constexpr Family kUnknownFamily = {"", "Misc", "", nullptr, nullptr, SameLetters};

// ---------------------------------------------------------------- dimension record

// mm to the stored dimension: 0.001 mm up to 32.767 mm, else -0.01 mm.
bool StoreDimension(double mm, int16_t& out) {
  const double fine = std::round(mm * 1000);
  if (fine >= 1 && fine <= 32767) {
    out = static_cast<int16_t>(fine);
    return true;
  }
  const double coarse = std::round(mm * 100);
  if (coarse >= 1 && coarse <= 32767) {
    out = static_cast<int16_t>(-coarse);
    return true;
  }
  return false;
}

// The tolerance bytes of a letter: the half range in 0.1 % of the value, a
// bound as "min" or "max".
void StoreTolerance(const Letter& l, double value, uint8_t& plus, uint8_t& minus) {
  plus = minus = 0;
  if (!l.exact || value <= 0) return;
  const Dimension& d = l.d;
  auto tenths = [&](double delta) {
    return static_cast<uint8_t>(std::clamp(std::round(delta / value * 1000), 0.0, 254.0));
  };
  if (d.minimum && d.maximum) {
    plus = tenths(*d.maximum - value);
    minus = tenths(value - *d.minimum);
  } else if (d.minimum && !d.nominal) {
    minus = 255;
  } else if (d.maximum && !d.nominal) {
    plus = 255;
  }
}

}  // namespace

const Family& FamilyOf(const std::string& name) {
  for (const Family& f : kFamilies)
    if (name == f.family) return f;
  return kUnknownFamily;
}

std::string ShapeNote(const char* kind, const std::string& name) {
  if (!kind || !*kind) return name;
  const std::vector<std::string_view> words = SplitWords(kind);
  for (size_t from = 0; from < words.size(); ++from) {
    // The kind's words from `from` on, as they would start the name.
    std::string tail(words[from]);
    for (size_t w = from + 1; w < words.size(); ++w) tail += " " + std::string(words[w]);
    if (name.rfind(tail, 0) == 0 && (name.size() == tail.size() || name[tail.size()] == ' ')) {
      std::string head;
      for (size_t w = 0; w < from; ++w) head += std::string(words[w]) + " ";
      return head + name;
    }
  }
  return std::string(kind) + " " + name;
}

std::map<std::string, int> FigureNumbersByTitle(std::string_view source) {
  std::map<std::string, int> out;
  for (const SourceLine& line : SplitSourceLines(source)) {
    if (!EqualsIgnoringCase(line.key, "figure")) continue;
    const std::vector<std::string_view> words = SplitWords(line.value);
    if (words.empty()) continue;
    const auto number = ParseWhole(words[0], 1, 255);
    if (!number) continue;
    const std::string title(Trim(line.value.substr(words[0].size())));
    for (const Family& f : kFamilies) {
      const std::string want = f.figureTitle;
      if (!out.count(want) && title.size() >= want.size() &&
          EqualsIgnoringCase(std::string_view(title).substr(0, want.size()), want))
        out[want] = static_cast<int>(*number);
    }
  }
  return out;
}

std::string MmText(double mm) {
  std::ostringstream s;
  s.precision(3);
  s << mm;
  return s.str();
}

std::string StoreLetters(const std::array<Letter, 8>& letters, db::DimensionRecord& out,
                         std::array<double, 8>& mm) {
  for (int k = 0; k < 8; ++k) {
    if (!letters[k].d.Given()) continue;
    mm[k] = letters[k].d.Value();
    if (!StoreDimension(mm[k], out.dim[k]))
      return "its dimension " + std::string(1, static_cast<char>('A' + k)) + " of " +
             MmText(mm[k]) + " mm does not fit the dimension record";
    StoreTolerance(letters[k], mm[k], out.tolPlus[k], out.tolMinus[k]);
  }
  return {};
}

}  // namespace tools::mas
