// Reads the text sources of the database (data/database.txt, materials.txt,
// cores.txt and figures.txt; data/README.md describes the format) into the
// records the database writer stores. Names of vendors, types, materials
// and forms become codes of the code tables (the folder's codes.txt, or the
// built-in tables); measurements become the stored units (0.01 cm,
// 0.001 cm^2, 0.001 mm or 0.01 mm, 0.1 %, ...).
//
// Each parser reports every problem it finds as "file:line: field NAME:
// what is wrong" and returns false when there was any; what it filled in
// is then incomplete and must not be written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/CodeTables.h"
#include "db/Curves.h"
#include "db/Writer.h"

namespace tools {

// The source file names inside a source folder.
inline constexpr const char* kDatabaseSource = "database.txt";
inline constexpr const char* kMaterialSource = "materials.txt";
inline constexpr const char* kCoreSource = "cores.txt";
inline constexpr const char* kFigureSource = "figures.txt";

// The frame kinds the graph screen draws and how their axes are scaled: the
// database's own (db/Curves.h).
using db::AxisScheme;
using db::AxisSchemeOf;

// ---- stored units. Each returns "" and sets `stored`, or says what is wrong.

// Dimension in mm: 0.001 mm up to 32.767 mm, else negative in 0.01 mm.
std::string DimensionToStored(std::string_view mm, int16_t& stored);
// Weight in g: 0.01 g up to 327.67 g, else negative in 0.1 g.
std::string WeightToStored(std::string_view grams, int16_t& stored);
// A non-negative value in units of 10^-decimals that fits an int16.
std::string ScaledToStored(std::string_view value, int decimals, std::string_view unit,
                           int16_t& stored);
// A dimension tolerance in percent ("1.5" or "1.5%") in 0.1 % (0..254).
std::string ToleranceToStored(std::string_view percent, uint8_t& stored);

// The single-precision values of a material record by their names in
// materials.txt; none of them may be negative.
struct MaterialSingleField {
  const char* name;
  float db::MaterialRecord::*member;
};
std::span<const MaterialSingleField> MaterialSingleFields();

// ---- one file each. `file` is the name shown in messages.

bool ParseDatabaseSource(std::string_view text, const std::string& file,
                         db::DatabaseContents& out, std::vector<std::string>& errors);
bool ParseMaterialSource(std::string_view text, const std::string& file,
                         const db::CodeTables& codes, std::vector<db::MaterialEntry>& out,
                         std::vector<std::string>& errors);
// figureCount: figures that exist (a core's figure must be 0..figureCount).
bool ParseCoreSource(std::string_view text, const std::string& file, const db::CodeTables& codes,
                     int figureCount, std::vector<db::CoreEntry>& out,
                     std::vector<std::string>& errors);

// Reads all sources of a folder: database.txt and cores.txt must exist,
// materials.txt and figures.txt may be missing (no materials, no figures).
// With codes.txt (SourceCodes.h), its tables become out.codeTables and the
// names of the other sources are those of its tables; without it, of the
// built-in ones, and out.codeTables stays empty.
bool ParseSourceFolder(const std::filesystem::path& dir, db::DatabaseContents& out,
                       std::vector<std::string>& errors);

// The codes of a "VENDOR, TYPE, NAME" text (names matched without regard to
// case); "" or what is wrong, naming the names that would have been known.
std::string FindMaterialCode(const db::CodeTables& codes, std::string_view text, uint8_t& vendor,
                             uint8_t& type, uint8_t& nameIndex);

}  // namespace tools
