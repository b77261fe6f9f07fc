// A material's title and the token it stands for in materialCodeList; the
// masked values and the frequency text its screens and reports show are in
// catalogue/Values.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "catalogue/Values.h"
#include "db/Records.h"

namespace db { struct Database; }

namespace catalogue {

// vendor name, ", ", type name, ", material ", MaterialDisplayName.
std::string MaterialTitle(const db::Database& d, const db::MaterialRecord& m);

// The four bytes of a material in materialCodeList: its MaterialCode and
// the mark (kSelectMark or kExcludeMark).
std::array<char, 4> MaterialToken(const db::MaterialRecord& m, char mark);
// Whether the token occurs anywhere in `list` (a substring search).
bool TokenOccurs(std::string_view list, const std::array<char, 4>& token);

}  // namespace catalogue
