// codes.db: the code tables a database carries in place of the program's
// built-in ones (db/CodeTables.h). The file is optional; without it the
// built-in tables hold.
//
// Layout (integers little-endian, texts code page 437 without terminator):
//
//   offset  size  contents
//   0       4     the mark "CVCT"
//   4       2     version, 1
//   6       1     form count, 25
//   7       1     type count, 7
//   8       1     vendor count, 19
//   9       1     0 (reserved)
//   10      ...   the texts, each a 16-bit length (0-65535) and its bytes,
//                 in the order start-up loads the tables: the 25 form
//                 names, the 7 type names, then for each vendor its name
//                 followed by its seven material-name lists (types 0-6)
//   end-4   4     CRC-32 (the one of zip and PNG) of every byte before it
//
// A material-name list is kept as in the built-in tables: names separated by
// single blanks, with or without a trailing blank. Reading refuses a file
// whose mark, version, counts, text lengths, end or checksum are not as
// above; what the names say is left to `corvane-db check`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "db/CodeTables.h"

namespace db {

struct Database;

inline constexpr const char* kCodes = "codes.db";

// The bytes of codes.db for `tables`; texts longer than 65535 bytes are
// refused by WriteDatabase before this is called.
std::vector<uint8_t> EncodeCodeFile(const CodeTables& tables);

// The tables in `bytes`; "" when the file is whole, else what is wrong with
// it (and `tables` is then unspecified).
std::string DecodeCodeFile(std::span<const uint8_t> bytes, CodeTables& tables);

// The longest text a table entry may hold in the file.
inline constexpr size_t kMaxCodeText = 65535;

// The code tables of the database in d.dir: codes.db when the folder has
// one, else the built-in tables. "" when they are loaded; else what is
// wrong with codes.db (it cannot be read, or DecodeCodeFile refuses it),
// and d.codes holds the built-in tables.
std::string LoadDatabaseCodeTables(Database& d);

}  // namespace db
