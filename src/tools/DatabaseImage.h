// A database directory read whole into memory, and decoded back into the
// records and texts the writer takes. check and dump work on this image;
// every read from it is guarded, so a damaged file decodes to zeros and
// short texts instead of failing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "db/Records.h"
#include "db/Writer.h"

namespace tools {

struct ImageFile {
  std::string name;            // the database's name for the file
  bool present = false;        // the file exists and could be read
  std::vector<uint8_t> bytes;  // its whole contents

  std::span<const uint8_t> Bytes() const { return bytes; }
};

struct DatabaseImage {
  ImageFile material1{"material.db1", false, {}};
  ImageFile material2{"material.db2", false, {}};
  ImageFile material3{"material.db3", false, {}};
  ImageFile core1{"core.db1", false, {}};
  ImageFile core2{"core.db2", false, {}};
  ImageFile core3{"core.db3", false, {}};
  ImageFile index{"index.db", false, {}};
  ImageFile figures{"FIGURES.db1", false, {}};
  ImageFile help{"corvane.hlp", false, {}};
  ImageFile codes{"codes.db", false, {}};  // optional: the database's own code tables
};

// The file called `name` in `dir`, or the one whose name differs only in
// case that the program would open (db::FindFile); empty when there is none.
std::filesystem::path FindDatabaseFile(const std::filesystem::path& dir, const std::string& name);

// Reads every database file found in `dir` (names matched without regard to
// case when no file has the exact name). Files that cannot be read are
// listed in `problems`.
DatabaseImage LoadDatabaseImage(const std::filesystem::path& dir,
                                std::vector<std::string>& problems);

// Number of core records (the trailer not counted), materials, dimension
// records and figures, as the program derives them from the file lengths
// (db/Layout.h).
int ImageCoreCount(const DatabaseImage& image);
int ImageMaterialCount(const DatabaseImage& image);
int ImageDimensionCount(const DatabaseImage& image);
int ImageFigureCount(const DatabaseImage& image);

// Everything the image holds, as DatabaseContents, decoded as the program
// reads it: the records (db/Records.h), the notes, texts and figures
// (db/Layout.h) and the curves as the graph screen reads them (db/Curves.h).
// With a codes.db that reads whole, its tables are codeTables; without one,
// or with a damaged one (ImageCodeTables says what is wrong), none.
db::DatabaseContents DecodeDatabaseImage(const DatabaseImage& image);

// The code tables the image's records are named by: its codes.db, or the
// built-in tables when it has none. "" when they are loaded, else what is
// wrong with codes.db (and `tables` holds the built-in tables).
std::string ImageCodeTables(const DatabaseImage& image, db::CodeTables& tables);

}  // namespace tools
