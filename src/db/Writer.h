// Writes a complete database (the eight files, and codes.db when the
// contents carry code tables) from records held in memory.
// corvane-db compiles the text sources with it and the tests build their
// small fixture databases with it. The index is always derived from the core
// records, never given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db/CodeTables.h"
#include "db/Records.h"

namespace db {

struct MaterialEntry {
  MaterialRecord record;       // curveOffset and notesOffset are filled in
  bool hasNotes = false;       // a note is written when set or when notes is not empty
  std::string notes;           // CP437, at most 255 bytes
  std::vector<std::pair<int, CurveRecord>> curves;  // (curve number 1-10, data)
};

struct CoreEntry {
  CoreRecord record;            // text offsets/lengths and dimensionRecord filled in
  std::string partNumber;       // CP437, at most 255 bytes
  std::string notes;            // CP437, at most 255 bytes; empty = no notes
  DimensionRecord dimensions;   // identical records are stored once and shared
};

// One figure: its program for the 640 x 200 screen and for the 640 x 350 one.
struct FigureEntrySource {
  std::string cga;
  std::string ega;
};

struct DatabaseContents {
  std::vector<MaterialEntry> materials;
  std::vector<CoreEntry> cores;
  std::vector<FigureEntrySource> figures;  // figure k is figures[k-1]
  std::string dbDateText;                  // trailer part-number text
  std::string dbRevisionText;              // trailer notes text
  // The code tables the database carries in codes.db, in place of the
  // program's built-in ones; none: no codes.db is written.
  std::optional<CodeTables> codeTables;
};

// Writes material.db1-3, core.db1-3, index.db and FIGURES.db1 into `dir`
// (created when missing), and codes.db when contents.codeTables is set; when
// it is not, a codes.db in `dir` is removed, so that the folder never pairs
// the new records with the tables of an earlier database. Returns an empty string on success, else a message
// naming what could not be written or what does not fit the format.
std::string WriteDatabase(const DatabaseContents& contents, const std::filesystem::path& dir);

}  // namespace db
