// The comma-delimited lines of many cores, made straight from the bytes of
// core.db1, core.db2 and core.db3 as one read batch of each holds them: the
// bytes AppendCoreCsvLine writes for the core LoadCoreForOutput reads, with
// no record, text or name copied on the way, and no text converted twice:
// the part is shown (ShownText), quoted and, for kUtf8, converted in one pass.
// Each combination of codes a record has (vendor, type, material, form) has
// its four quoted fields made once and kept together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/BatchReader.h"
#include "db/Records.h"
#include "output/Sink.h"

namespace db { struct Database; }

namespace output {

// The texts of the lines: code page 437 as the database holds them, or
// UTF-8 (what Cp437TextToUtf8 makes of the line).
enum class CsvTexts { kCp437, kUtf8 };

class CoreCsvLines {
 public:
  // Reads `db` (its files and code tables), which must outlive the writer
  // and stay unchanged while it lives.
  CoreCsvLines(const db::Database& db, CsvTexts texts);
  CoreCsvLines(const CoreCsvLines&) = delete;
  CoreCsvLines& operator=(const CoreCsvLines&) = delete;

  // Writes `head` (a header line), then the line of each core record
  // (1..coreCount) in the order given, to `out` in pieces of
  // BlockSink::kBlock bytes, the last one shorter (so that a BlockSink
  // passes them on without a copy); false when the sink failed.
  bool Write(std::string_view head, std::span<const int> records, Sink& out);

 private:
  // A byte of a text as the field holds it: "?" for a control character,
  // a doubled quote, or its UTF-8 form.
  struct Shown {
    uint8_t length;
    char bytes[3];
  };
  // The names of one record's four codes (its first four bytes) as the
  // line holds them, ',"vendor","type","material","form",', kept in a
  // buffer whose size is a whole number of 16-byte pieces.
  struct NamesSlot {
    uint32_t codes = 0;
    bool made = false;
    uint32_t length = 0;
    std::string fields;
  };

  // Writes the line of `record` into block_ after its first `used` bytes
  // (making room for it); the bytes used then.
  size_t Line(size_t used, int record);
  char* Field(char* at, std::string_view text) const;  // a text in quotes
  std::string FieldText(std::string_view text) const;
  const NamesSlot& Names(const db::CoreBytes& core);

  const db::Database& db_;
  db::BatchReader<db::kCoreRecordSize> cores_;
  db::BatchReader<db::kDimensionRecordSize> dimensions_;
  db::BatchReader<1> texts_;
  std::array<Shown, 256> shown_{};
  std::array<NamesSlot, 1024> names_;  // the hash below takes 10 bits
  size_t namesMade_ = 0;
  std::string block_;
};

}  // namespace output
