// Frequency text, guarded masked values, counts, titles and tokens.
#include "catalogue/MaterialValues.h"

#include "db/Database.h"
#include "text/FormatMask.h"

namespace catalogue {

std::string FormatFrequency(float hz) {
  const bool kilo = hz < 1000000.0f;
  const float scaled = kilo ? hz / 1000.0f : hz / 1000000.0f;
  const char* unit = kilo ? "kHz" : "MHz";
  if (scaled < 10.0f && text::FitsMask("#.#", scaled)) return text::FormatMask("#.# ", scaled) + unit;
  if (scaled < 1000.0f && text::FitsMask("###", scaled)) return text::FormatMask("### ", scaled) + unit;
  if (text::FitsMask("####", scaled)) return text::FormatMask("####", scaled) + unit;
  return std::string("****") + unit;
}

std::string MaskedValue(std::string_view mask, double value) {
  if (!text::FitsMask(mask, value)) return std::string(mask.size(), '*');
  return text::FormatMask(mask, value);
}

std::string MaskedOrBlank(bool given, std::string_view mask, double value) {
  return given ? MaskedValue(mask, value) : std::string(mask.size(), ' ');
}

std::string MaterialTitle(const db::Database& d, const db::MaterialRecord& m) {
  return d.codes.VendorName(m.vendorCode) + ", " + d.codes.TypeName(m.typeCode) + ", material " +
         db::MaterialDisplayName(d, m);
}

std::array<char, 4> MaterialToken(const db::MaterialRecord& m, char mark) {
  return {static_cast<char>(m.vendorCode), static_cast<char>(m.typeCode),
          static_cast<char>(m.nameIndex), mark};
}

bool TokenOccurs(std::string_view list, const std::array<char, 4>& token) {
  return list.find(std::string_view(token.data(), token.size())) != std::string_view::npos;
}

}  // namespace catalogue
