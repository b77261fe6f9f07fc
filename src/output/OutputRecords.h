// A core or a material read as the output jobs read it: its records, its
// texts and the names of its codes, gathered for the formats.
#pragma once

#include "output/Formats.h"

namespace db { struct Database; }

namespace output {

// Core record 1..coreCount with its dimensions, texts and names, and a
// material record with its names, read through the shared record buffers of
// `db` (which are left holding that record).
CoreForOutput LoadCoreForOutput(db::Database& db, int record);
MaterialForOutput LoadMaterialForOutput(db::Database& db, int record);

}  // namespace output
