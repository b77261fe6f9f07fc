// The plan of a query, what its options ask for, and the catalogue it runs
// on.
//
// Parsing turns the options into a list of steps, each one criterion as the
// menus run it: set what the dialogue would have set (a code set and its
// checklist marks, a kept range, a material list) and call the same pass. A
// range's empty side keeps what the range editor would show when it opens
// (the kept range of a core criterion, the menu default of a material one,
// 0 to 999.99 for a dimension), so those sides are settled when the step
// runs, after the steps before it. The editor's refusals are usage errors:
// a value below 0 or one the editor's mask cannot show as it is parsed, a
// minimum above the maximum as the step runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialSelection.h"
#include "db/Database.h"

namespace query {

// What a query reads and narrows: the open database and the two selections,
// as the screens keep them.
struct Session {
  db::Database db;
  catalogue::CoreSelection cores;
  catalogue::MaterialSelection materials;
};

enum class Mode { kCores, kMaterials };
enum class Format { kCsv, kJsonl };

struct Plan;

// One criterion; answers an error message (a usage error found only when the
// step runs), or nothing.
using Step = std::function<std::optional<std::string>(Session&, const Plan&)>;

struct Plan {
  Mode mode = Mode::kCores;
  std::vector<Step> steps;       // in the order given
  std::vector<int> sortChoices;  // key-menu entries, in key order
  std::vector<std::string> sortFields;  // or fields by name, when a key is none of the screens'
  std::optional<float> alMinimum;       // --al's minimum, for the note when nothing is found
  Format format = Format::kCsv;
  bool count = false;
  std::string data = ".";
  float tolerance = 0.10f;    // --tolerance, as the match dialogue's fraction
  bool sameType = false;      // --same-type
  bool needsFigures = false;  // --figure checks against FIGURES.db1
  bool help = false;          // --help among the options: the usage, nothing run
};

// A usage error: the option and the value it was given, and what is wrong.
std::string Bad(std::string_view option, std::string_view value, std::string_view what);

}  // namespace query
