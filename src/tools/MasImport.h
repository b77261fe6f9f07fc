// `corvane-db import-mas`: a Corvane database from the public MAS data (the
// OpenMagnetics format), read from three NDJSON files of a folder:
//
//   core_materials.ndjson  one material per line: its maker, kind and
//                          composition, permeability, saturation, losses ...
//   core_shapes.ndjson     one shape per line: name, aliases, family and its
//                          dimensions in metres, each a number or an object
//                          of "nominal", "minimum" and "maximum";
//   cores_stock.ndjson     one stocked core per line: manufacturerInfo (name,
//                          reference), functionalDescription (material,
//                          shape, gapping) and distributorsInfo.
//
// The database carries code tables of its own made from the materials
// (MasNames.h): the makers are its vendors, every material a record with
// its curves (MasMaterials.h, MasCurves.h). A stocked core gets the codes of
// its material, the form, figure and letters of its shape family
// (MasShapes.h), the effective parameters computed from them, Al from the
// material's permeability and its gaps (MasGaps.h), and in its notes the
// shape, the gap and where to buy it. A core whose material or shape the
// data lacks, or that the records cannot hold, is skipped with the reason.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "db/Writer.h"

namespace tools {

struct SkippedCore {
  std::string name;    // the MAS core name
  std::string reason;  // why it cannot be stored
};

struct MasImport {
  // The imported materials and cores, the figures and the code tables.
  db::DatabaseContents contents;
  std::vector<SkippedCore> skipped;
  // Materials that cannot be stored ("MAKER NAME: why").
  std::vector<std::string> skippedMaterials;
  // Imported cores whose lm, Ae, Amin or Ve could not be computed or do not
  // fit the record (those are stored as 0, not given), with the reason.
  std::vector<SkippedCore> uncomputed;
  int lines = 0;          // stocked cores read
  int materialLines = 0;  // materials read
};

// Reads `masDir`. False with the reasons in `errors` when a file is missing
// or a line is not a JSON object.
bool ImportMas(const std::filesystem::path& masDir, MasImport& out,
               std::vector<std::string>& errors);

// The report: the materials and their curves counted, the skipped cores
// counted by reason (each one listed when `listSkipped`), every imported
// core without its effective parameters with the reason, then the last line
// "Imported N cores, skipped M." Names and reasons taken from the NDJSON
// show their control bytes as \xHH (ShownText in SourceText.h).
std::string MasImportReport(const MasImport& import, bool listSkipped);

// The figures the import gives its cores: those of the bundled figures.txt.
const char* BundledFigureSource();

}  // namespace tools
