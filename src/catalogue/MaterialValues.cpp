// Material titles and tokens.
#include "catalogue/MaterialValues.h"

#include "db/Database.h"

namespace catalogue {

std::string MaterialTitle(const db::Database& d, const db::MaterialRecord& m) {
  return d.codes.VendorName(m.vendorCode) + ", " + d.codes.TypeName(m.typeCode) + ", material " +
         db::MaterialDisplayName(d, m);
}

std::array<char, 4> MaterialToken(const db::MaterialRecord& m, char mark) {
  return {static_cast<char>(m.vendorCode), static_cast<char>(m.typeCode),
          static_cast<char>(m.nameIndex), mark};
}

bool TokenOccurs(std::string_view list, const std::array<char, 4>& token) {
  // The view is given its length because a code byte may be 0, which would end a plain C string
  // early. A match may start at any byte of the list, not only at a multiple of four.
  return list.find(std::string_view(token.data(), token.size())) != std::string_view::npos;
}

}  // namespace catalogue
