// The open database and the record buffers every screen shares.
//
// core.db1, core.db2, core.db3 and material.db1 stay open for the whole run;
// index.db, material.db2, material.db3 and FIGURES.db1 are opened and closed
// around each use. Each read replaces the buffer it fills, so a screen reads
// its record again after calling another screen. Every read is guarded: a
// record number, offset or length outside its file reads as zeros or as the
// text that exists, and a code outside a table names nothing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "db/ByteFile.h"
#include "db/CodeTables.h"
#include "db/Layout.h"
#include "db/Records.h"

namespace db {

// The database file names as the program asks for them.
inline constexpr const char* kMaterial1 = "material.db1";
inline constexpr const char* kMaterial2 = "material.db2";
inline constexpr const char* kMaterial3 = "material.db3";
inline constexpr const char* kCore1 = "core.db1";
inline constexpr const char* kCore2 = "core.db2";
inline constexpr const char* kCore3 = "core.db3";
inline constexpr const char* kIndex = "index.db";
inline constexpr const char* kFigures = "FIGURES.db1";
inline constexpr const char* kHelp = "corvane.hlp";

// Working values of the buffered core, in millimetres and grams.
struct DecodedCore {
  std::array<float, 8> dimValue{};  // A..H
  float weightGrams = 0;
};

struct Database {
  std::filesystem::path dir;  // the data directory (default: current directory)

  ByteFile material1;  // material.db1, when present
  ByteFile core1;      // core.db1
  ByteFile core2;      // core.db2
  ByteFile core3;      // core.db3

  int materialCount = 0;  // records in material.db1; 0 without material files
  int coreCount = 0;      // core records, the trailer not counted

  int figureCount = 0;                     // figures in FIGURES.db1; 0 when off
  std::vector<FigureEntry> figureDirectory;  // [k] for figure k; [0] unused

  std::string dbDateText;      // trailer part-number text ("Database")
  std::string dbRevisionText;  // trailer notes text ("Revision")

  CodeTables codes;

  // The shared record buffers.
  MaterialRecord material;
  CoreRecord core;
  DimensionRecord dimensions;
  std::string coreText;
  DecodedCore decoded;
};

// The path of a data file in the data directory. The name is matched without
// regard to case when no file has exactly that name, since the files come
// from systems where case never mattered.
std::filesystem::path DataPath(const Database& d, std::string_view name);

// Material files.
void ReadMaterial(Database& d, int record);
std::string MaterialDisplayName(const Database& d, const MaterialRecord& m);
std::string ReadMaterialNotes(const Database& d, int notesOffset);
// The same from material.db3 opened by the caller, for a pass that reads
// many notes with the file opened once.
std::string ReadMaterialNotes(const ByteFile& notes, int notesOffset);
// The curve record of curve k (1-10) of the buffered material, as the graph
// screen reads it (db/Curves.h): the header and the singles its reading
// takes that exist; a negative offset reads as an all-zero record. False
// when the material has no such curve or material.db2 cannot be opened.
bool ReadCurve(const Database& d, int k, CurveRecord& out);

// Opens material.db1 when it and material.db3 exist and sets materialCount
// (0, with material.db1 closed, when the material files cannot be used);
// false then.
bool OpenMaterialFiles(Database& d);

// Core files.
// What start-up finds wrong with the core files. It looks in this order and
// stops at the first fault: the four files exist (every missing one is
// named), core.db1 opens and is whole records, and not more than
// kMaxCoreRecords; core.db2 opens and is whole records; the last record of
// core.db1 is the trailer.
struct CoreFilesCheck {
  enum class Fault { kNone, kMissing, kCore1Damaged, kCore2Damaged, kNoTrailer };
  Fault fault = Fault::kNone;
  std::vector<std::string_view> missing;  // of kCore1, kCore2, kCore3 and kIndex, in this order
};
// Runs the checks above, opening core.db1 and core.db2 and setting coreCount
// on the way (0 when there is no trailer); the trailer is left in the core
// buffer. Without a fault it also opens core.db3 and reads the trailer's
// texts into dbDateText and dbRevisionText.
CoreFilesCheck OpenCoreFiles(Database& d);
void ReadCore(Database& d, int record);
void ReadDimensions(Database& d);
void ReadPartNumber(Database& d);
void ReadCoreNotes(Database& d);
// Column 1-4 of index.db as `coreCount` bytes; byte r-1 belongs to record r.
// Bytes the file lacks read as 0; an unreadable file gives all zeros.
std::vector<uint8_t> ReadIndexColumn(const Database& d, int column);
// All four columns with the file opened once and read in order; [k - 1] is
// column k, as ReadIndexColumn(k) gives it.
std::array<std::vector<uint8_t>, 4> ReadIndexColumns(const Database& d);
// The material name of a core: word matNameIndex of the list of its vendor
// and type. Its vendor and type names are codes.VendorName/TypeName.
std::string CoreMaterialName(const Database& d, const CoreRecord& c);
// Sets decoded.dimValue and decoded.weightGrams from the buffers.
void DecodeDimensions(Database& d);

// Figure file.
// Reads figureCount and the CGA directory, then, for displayMode 2, the EGA
// directory over it. False when FIGURES.db1 cannot be opened (figureCount 0).
bool LoadFigureDirectory(Database& d, int displayMode);
// The bytes of figure k; empty when k is outside 1..figureCount.
std::string ReadFigure(const Database& d, int k);

}  // namespace db
