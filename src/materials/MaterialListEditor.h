// The editor of the material select and exclude lists.
#pragma once

#include <span>
#include <string>

namespace shell { struct App; }

namespace materials {

// Lets the user add materials of the vendors named in `vendorNames` to
// materialCodeList (a SELECT or an EXCLUDE list). Each addition sets
// app.changed; Escape empties the list and clears it; Enter and F10 leave
// both as they are.
void MaterialListEditor(shell::App& app, std::span<const std::string> vendorNames, int vendorCount);

}  // namespace materials
