// The shapes of the MAS import: a MAS shape with its dimensions, the shape
// families with the form, figure and letters A-H their cores get (in the
// figure's meaning, data/README.md), and the letters as a dimension record.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "db/Records.h"
#include "tools/EffectiveParameters.h"

namespace tools::mas {

// One dimension in mm as MAS gives it: a nominal value, a range, or a bound.
struct Dimension {
  std::optional<double> nominal, minimum, maximum;
  bool Given() const { return nominal || minimum || maximum; }
  // The value the calculation uses: nominal, else the middle of the range,
  // else the bound.
  double Value() const {
    if (nominal) return *nominal;
    if (minimum && maximum) return (*minimum + *maximum) / 2;
    return minimum ? *minimum : maximum ? *maximum : 0;
  }
};

// A shape of core_shapes.ndjson, its dimensions by their MAS letters.
struct Shape {
  std::string name, family, subtype;
  std::map<std::string, Dimension> dims;
  Dimension Get(const std::string& letter) const {
    const auto it = dims.find(letter);
    return it == dims.end() ? Dimension{} : it->second;
  }
  // The value the calculation uses, 0 for a dimension not given.
  double V(const std::string& letter) const { return Get(letter).Value(); }
};

// A letter of the figure: a MAS dimension times a factor (2 for a height or
// window given per half where the figure shows the pair), or a value made of
// several, which carries no tolerance.
struct Letter {
  Dimension d;
  bool exact = true;  // the tolerance of the MAS dimension applies
};

// The effective parameters of a family whose cores' letters are not those
// of a form with a formula: computed from the MAS dimensions themselves.
using ShapeConstants = std::optional<CoreConstants> (*)(const Shape&);

// A shape family of MAS: the form and figure its cores get, and its
// letters A-H in the figure's meaning.
struct Family {
  const char* family;
  const char* form;
  const char* figureTitle;  // the start of the figure's title in figures.txt
  const char* formula;      // the form whose formula applies to the letters
  const char* kind;         // what the notes call it when the form does not
  std::array<Letter, 8> (*letters)(const Shape&);
  ShapeConstants constants = nullptr;  // where no form's formula applies
};

// The family of a MAS family name. A family this import does not know is
// stored as it stands: form Misc, no figure, its letters A-H as MAS names
// them, nothing computed.
const Family& FamilyOf(const std::string& name);

// What the notes call a shape: its family's kind and its name, the words
// where the two meet said once: "UR" and "UR 64/40/20" make "UR 64/40/20",
// "planar ER" and "ER 11/2.5/6" "planar ER 11/2.5/6".
std::string ShapeNote(const char* kind, const std::string& name);

// The figure numbers of a figures.txt source, by the start of the titles the
// families name.
std::map<std::string, int> FigureNumbersByTitle(std::string_view source);

// A length in mm in three significant figures, as messages and notes give it.
std::string MmText(double mm);

// The letters as a dimension record, their values in `mm`: "" or why it
// cannot hold them.
std::string StoreLetters(const std::array<Letter, 8>& letters, db::DimensionRecord& out,
                         std::array<double, 8>& mm);

}  // namespace tools::mas
