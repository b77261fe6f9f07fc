// The query's outputs: the comma-delimited lines of the file output behind a
// header, or every field of the record as JSON Lines.
#include "query/QueryOutput.h"

#include <string>
#include <vector>

#include "db/Database.h"
#include "output/CoreCsvLines.h"
#include "output/Formats.h"
#include "output/OutputRecords.h"
#include "query/QueryFields.h"

namespace query {

namespace {

constexpr const char* kCoreFields[] = {"pn", "vendor", "type",     "material", "form", "figure", "ae",
                                       "min_area", "lm",  "al",   "weight",   "a",    "b",      "c",
                                       "d",  "e",      "f",  "g",  "h"};
constexpr const char* kMaterialFields[] = {"vendor", "type",        "material", "mu_i",        "mu_max",   "bsat",
                                           "bsat_h", "br",          "hc",       "loss_factor", "df",       "resistivity",
                                           "sg",     "curie",       "freq_min", "freq_max"};

}  // namespace

void WriteRecords(db::Database& db, RecordKind kind, OutputForm form, std::span<const int> records,
                  output::Sink& out) {
  const bool cores = kind == RecordKind::kCores;
  const std::span<const char* const> names =
      cores ? std::span<const char* const>(kCoreFields) : std::span<const char* const>(kMaterialFields);
  std::string header;
  for (const char* n : names) {
    if (!header.empty()) header += ',';
    header += n;
  }
  header += output::kLineEnd;
  if (cores && form == OutputForm::kCsv) {
    // Straight from the batch bytes, the texts in UTF-8 as in JSON.
    output::CoreCsvLines(db, output::CsvTexts::kUtf8).Write(header, records, out);
    return;
  }
  if (form == OutputForm::kCsv) out.Write(header);
  // One read batch per file for the whole output: no length check per read.
  const db::ByteFile::Batch core1(db.core1), core2(db.core2), core3(db.core3), material1(db.material1);
  std::string utf8;
  for (int record : records) {
    if (form == OutputForm::kJsonl) {
      const Json j = cores ? CoreObject(record, LoadCoreFields(db, record))
                           : MaterialObject(record, LoadMaterialFields(db, record));
      out.Write(j.dump() + "\n");
      continue;
    }
    output::StringSink material;
    output::MaterialCsvLine(material, output::LoadMaterialForOutput(db, record));
    utf8.clear();
    output::AppendCp437TextAsUtf8(utf8, material.Bytes());  // the texts in UTF-8, as in JSON
    out.Write(utf8);
  }
}

}  // namespace query
