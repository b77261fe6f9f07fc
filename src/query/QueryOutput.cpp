// The query's outputs: the comma-delimited lines of the file output behind a
// header, or the same fields as JSON Lines.
#include "query/QueryOutput.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/Database.h"
#include "output/Formats.h"
#include "output/OutputRecords.h"
#include "pc/Cp437.h"

namespace query {

namespace {

constexpr const char* kCoreFields[] = {"pn", "vendor", "type",     "material", "form", "figure", "ae",
                                       "min_area", "lm",  "al",   "weight",   "a",    "b",      "c",
                                       "d",  "e",      "f",  "g",  "h"};
constexpr size_t kCoreTexts = 5;  // the leading quoted fields
constexpr const char* kMaterialFields[] = {"vendor", "type",        "material", "mu_i",        "mu_max",   "bsat",
                                           "bsat_h", "br",          "hc",       "loss_factor", "df",       "resistivity",
                                           "sg",     "curie",       "freq_min", "freq_max"};
constexpr size_t kMaterialTexts = 3;

// The fields of one comma-delimited line (RFC 4180: a quoted field may hold
// commas and doubled quotes), without its line end.
std::vector<std::string> CsvFields(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        fields.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}

// A number of the comma-delimited line as JSON: whole numbers as integers
// ("4", not "4.0"), the rest as the double nearest the text, which prints
// back as the same digits.
nlohmann::ordered_json JsonNumber(const std::string& text) {
  const double v = std::strtod(text.c_str(), nullptr);
  if (v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
  return v;
}

// One record as JSON: "record", then the fields of its comma-delimited line by
// name, the texts as strings (in UTF-8) and the rest as numbers.
std::string JsonLine(int record, const std::string& csvLine, std::span<const char* const> names, size_t texts) {
  const std::vector<std::string> fields = CsvFields(csvLine);
  nlohmann::ordered_json j;
  j["record"] = record;
  for (size_t k = 0; k < names.size() && k < fields.size(); ++k) {
    if (k < texts)
      j[names[k]] = pc::cp437::ToUtf8(fields[k]);
    else
      j[names[k]] = JsonNumber(fields[k]);
  }
  // The texts are code page 437 in the files and UTF-8 in JSON.
  return j.dump() + "\n";
}

}  // namespace

bool BlockSink::DoWrite(std::string_view bytes, std::string& error) {
  buffer_.append(bytes);
  return buffer_.size() < kBlock || Flush(error);
}

bool BlockSink::DoClose(std::string& error) { return Flush(error); }

bool BlockSink::Flush(std::string& error) {
  const bool ok = inner_.Write(buffer_);
  buffer_.clear();
  if (!ok) error = inner_.Error();
  return ok;
}

void WriteRecords(db::Database& db, RecordKind kind, OutputForm form, std::span<const int> records,
                  output::Sink& out) {
  const bool cores = kind == RecordKind::kCores;
  const std::span<const char* const> names =
      cores ? std::span<const char* const>(kCoreFields) : std::span<const char* const>(kMaterialFields);
  if (form == OutputForm::kCsv) {
    std::string header;
    for (const char* n : names) {
      if (!header.empty()) header += ',';
      header += n;
    }
    out.Write(header + std::string(output::kLineEnd));
  }
  // One read batch per file for the whole output: no length check per read.
  const db::ByteFile::Batch core1(db.core1), core2(db.core2), core3(db.core3), material1(db.material1);
  for (int record : records) {
    output::StringSink line;
    if (cores)
      output::CoreCsvLine(line, output::LoadCoreForOutput(db, record));
    else
      output::MaterialCsvLine(line, output::LoadMaterialForOutput(db, record));
    if (form == OutputForm::kCsv)
      out.Write(line.Bytes());
    else
      out.Write(JsonLine(record, line.Bytes(), names, cores ? kCoreTexts : kMaterialTexts));
  }
}

}  // namespace query
