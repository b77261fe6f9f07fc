// Reading a record for the formats.
#include "output/OutputRecords.h"

#include "db/Database.h"

namespace output {

std::string ShownText(std::string text) {
  for (char& ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) ch = '?';
  }
  return text;
}

CoreForOutput LoadCoreForOutput(db::Database& d, int record) {
  db::ReadCore(d, record);
  CoreForOutput c;
  c.core = d.core;
  db::ReadDimensions(d);
  c.dims = d.dimensions;
  db::ReadPartNumber(d);
  c.partNumber = ShownText(d.coreText);
  db::ReadCoreNotes(d);
  c.notes = ShownText(d.coreText);
  c.vendorName = ShownText(d.codes.VendorName(c.core.matVendorCode));
  c.typeName = ShownText(d.codes.TypeName(c.core.matTypeCode));
  c.materialName = ShownText(db::CoreMaterialName(d, c.core));
  c.formName = ShownText(d.codes.FormName(c.core.formCode));
  return c;
}

MaterialForOutput LoadMaterialForOutput(db::Database& d, int record) {
  db::ReadMaterial(d, record);
  MaterialForOutput m;
  m.material = d.material;
  m.vendorName = ShownText(d.codes.VendorName(m.material.vendorCode));
  m.typeName = ShownText(d.codes.TypeName(m.material.typeCode));
  m.materialName = ShownText(db::MaterialDisplayName(d, m.material));
  return m;
}

}  // namespace output
