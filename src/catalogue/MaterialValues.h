// How the material screens show a material's values: the frequency text, a
// masked value that never runs out of its columns, the counts, the title and
// the token a material stands for in materialCodeList.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "db/Records.h"

namespace db { struct Database; }

namespace catalogue {

// A frequency in hertz as 7 characters: below 1,000,000 Hz in kHz, otherwise
// in MHz; the scaled value with "#.# " below 10, "### " below 1000 and "####"
// above, and the unit right after: 250 kHz gives "250 kHz", 2.5 MHz "2.5 MHz"
// and 500 Hz "0.5 kHz". The mask is chosen by the value as it will be shown,
// so 9.96 kHz, which "#.#" would round to a fourth position, shows " 10 kHz".
// A value that even "####" cannot show (10,000 MHz and more, or not a
// number) shows "****" before the unit. Screens print blanks instead for a
// frequency that is not given (not above 0.001).
std::string FormatFrequency(float hz);

// `value` with `mask`, or the mask's width in "*" when the mask cannot show
// it: a value from a damaged or unusual record never prints the overflow
// mark and never runs over the next column.
std::string MaskedValue(std::string_view mask, double value);
// MaskedValue when `given`, else as many blanks as the mask is wide.
std::string MaskedOrBlank(bool given, std::string_view mask, double value);

// vendor name, ", ", type name, ", material ", MaterialDisplayName.
std::string MaterialTitle(const db::Database& d, const db::MaterialRecord& m);

// The four bytes of a material in materialCodeList: its MaterialCode and
// the mark (kSelectMark or kExcludeMark).
std::array<char, 4> MaterialToken(const db::MaterialRecord& m, char mark);
// Whether the token occurs anywhere in `list` (a substring search).
bool TokenOccurs(std::string_view list, const std::array<char, 4>& token);

}  // namespace catalogue
