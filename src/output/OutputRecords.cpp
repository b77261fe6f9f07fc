// Reading a record for the formats.
#include "output/OutputRecords.h"

#include "db/Database.h"

namespace output {

CoreForOutput LoadCoreForOutput(db::Database& d, int record) {
  db::ReadCore(d, record);
  CoreForOutput c;
  c.core = d.core;
  db::ReadDimensions(d);
  c.dims = d.dimensions;
  db::ReadPartNumber(d);
  c.partNumber = d.coreText;
  db::ReadCoreNotes(d);
  c.notes = d.coreText;
  c.vendorName = d.codes.VendorName(c.core.matVendorCode);
  c.typeName = d.codes.TypeName(c.core.matTypeCode);
  c.materialName = db::CoreMaterialName(d, c.core);
  c.formName = d.codes.FormName(c.core.formCode);
  return c;
}

MaterialForOutput LoadMaterialForOutput(db::Database& d, int record) {
  db::ReadMaterial(d, record);
  MaterialForOutput m;
  m.material = d.material;
  m.vendorName = d.codes.VendorName(m.material.vendorCode);
  m.typeName = d.codes.TypeName(m.material.typeCode);
  m.materialName = db::MaterialDisplayName(d, m.material);
  return m;
}

}  // namespace output
