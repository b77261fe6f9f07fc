// Every field of a core record and of a material record as the query writes
// it in JSON Lines and sorts on it: a name, its unit, and its value read
// from the record, null where the screens show the value as not given.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "output/Formats.h"

namespace db { struct Database; }

namespace query {

using Json = nlohmann::ordered_json;

// A core as the fields read it: the records and names the formats have,
// and the derived window area.
struct CoreFields {
  output::CoreForOutput c;
  float windowArea = 0;  // cm^2
};

// A material: the formats' record and names, and its note.
struct MaterialFields {
  output::MaterialForOutput m;
  std::string notes;  // code page 437; empty: none
};

template <typename Record>
struct Field {
  const char* name;
  const char* unit;  // for --help: "" for a text or a count
  Json (*value)(const Record&);
};

std::span<const Field<CoreFields>> CoreFieldTable();
std::span<const Field<MaterialFields>> MaterialFieldTable();

// Reads record `record` (through the shared record buffers of `db`).
CoreFields LoadCoreFields(db::Database& db, int record);
MaterialFields LoadMaterialFields(db::Database& db, int record);

// Whether `name` is a field of cores (`cores`) or of materials, "-" taken
// for "_" ("loss-factor"); the field's own name, or nothing.
std::optional<std::string> FieldName(bool cores, std::string_view name);

// The JSON object of one record: "record", then every field in the order of
// its table.
Json CoreObject(int record, const CoreFields& f);
Json MaterialObject(int record, const MaterialFields& f);

// Sorts `records` by the fields named (the first key first), each
// ascending, null after every value; records alike keep their order.
void SortByFields(db::Database& db, bool cores, const std::vector<std::string>& fields, std::vector<int>& records);

// A number as JSON with the digits of the comma-delimited files (up to 7
// significant): whole numbers as integers, the rest as the nearest double.
Json JsonNumber(double value);

}  // namespace query
