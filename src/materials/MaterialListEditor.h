// The editor of the material select and exclude lists.
#pragma once

#include <span>
#include <string>

namespace state { struct App; }

namespace materials {

// Lets the user add materials of the vendors named in `vendorNames` to
// materialCodeList (a SELECT or an EXCLUDE list). Returns true when it ends
// on Enter or F10 after at least one addition; Escape empties the list and
// returns false.
bool MaterialListEditor(state::App& app, std::span<const std::string> vendorNames, int vendorCount);

}  // namespace materials
