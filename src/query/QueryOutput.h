// The records a query found, written out: a header naming the fields, then
// the comma-delimited line of each record as the file output writes it; or
// one JSON object a line with "record" and the same fields by name.
#pragma once

#include <span>
#include <string>

#include "output/Sink.h"

namespace db { struct Database; }

namespace query {

enum class RecordKind { kCores, kMaterials };
enum class OutputForm { kCsv, kJsonl };

// Writes the records (record numbers, in the order given) of `db` to `out`.
void WriteRecords(db::Database& db, RecordKind kind, OutputForm form, std::span<const int> records,
                  output::Sink& out);

}  // namespace query
