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

// Another sink, written in blocks of 64 KiB: the formats write a line at a
// time. Close writes what is left (and leaves the other sink open).
class BlockSink : public output::Sink {
 public:
  explicit BlockSink(output::Sink& inner) : inner_(inner) {}

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override;
  bool DoClose(std::string& error) override;

 private:
  static constexpr size_t kBlock = 1 << 16;
  bool Flush(std::string& error);
  output::Sink& inner_;
  std::string buffer_;
};

}  // namespace query
