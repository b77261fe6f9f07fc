// The JSON lookups of the MAS import.
#include "tools/MasJson.h"

#include "tools/SourceText.h"

namespace tools::mas {

const Json* Find(const Json& v, const char* key) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

std::string String(const Json& v, const char* key) {
  const Json* f = Find(v, key);
  return f && f->is_string() ? f->get<std::string>() : std::string();
}

std::optional<double> Number(const Json& v, const char* key) {
  const Json* f = Find(v, key);
  if (!f || !f->is_number()) return std::nullopt;
  return f->get<double>();
}

const Json* Array(const Json& v, const char* key) {
  const Json* f = Find(v, key);
  return f && f->is_array() ? f : nullptr;
}

std::vector<Json> ObjectLines(const std::string& text, const std::string& file,
                              std::vector<std::string>& errors) {
  std::vector<Json> out;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    if (Trim(line).empty()) continue;
    Json doc = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
      errors.push_back(file + ":" + std::to_string(number) + ": not a JSON object");
      continue;
    }
    out.push_back(std::move(doc));
  }
  return out;
}

}  // namespace tools::mas
