// Reading the MAS files: each line of an NDJSON file one JSON object,
// parsed by nlohmann-json, and the few lookups the import makes in them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools::mas {

using Json = nlohmann::json;

// An object's member, or nullptr (for a member missing or a value that is
// not an object).
const Json* Find(const Json& v, const char* key);
// A member's text; empty for a member missing or not a string.
std::string String(const Json& v, const char* key);
// A member's number; none for a member missing or not a number.
std::optional<double> Number(const Json& v, const char* key);
// A member that is an array, or nullptr.
const Json* Array(const Json& v, const char* key);

// Each line of `text` that is not blank as its JSON object, in order; a line
// that is not one JSON object is refused as "FILE:LINE: not a JSON object"
// in `errors` and left out.
std::vector<Json> ObjectLines(const std::string& text, const std::string& file,
                              std::vector<std::string>& errors);

}  // namespace tools::mas
