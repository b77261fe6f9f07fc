// A core or a material read as the output jobs read it: its records, its
// texts and the names of its codes, gathered for the formats. The texts are
// as the outputs show them (ShownText): no control byte of a database text
// reaches a terminal, a file or a printer raw.
#pragma once

#include "output/Formats.h"

namespace db { struct Database; }

namespace output {

// A database text (code page 437) as every output shows it: each control
// character (a byte below 32, or 127) a "?"; every other byte as it is.
std::string ShownText(std::string text);

// Core record 1..coreCount with its dimensions, texts and names, and a
// material record with its names, read through the shared record buffers of
// `db` (which are left holding that record).
CoreForOutput LoadCoreForOutput(db::Database& db, int record);
MaterialForOutput LoadMaterialForOutput(db::Database& db, int record);

}  // namespace output
