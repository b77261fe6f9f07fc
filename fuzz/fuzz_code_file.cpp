// codes.db on any bytes, as start-up and the query load it. Byte 0 bit 0
// asks for the checksum to be made right (so the fuzzer gets past it to the
// texts); the rest is the file. The decoder and the loader agree; a file
// they accept encodes back to the same bytes, and the tables of a refused
// one are the built-in ones. The tables read are then checked as
// `corvane-db check` checks them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "db/CodeFile.h"
#include "db/CodeTables.h"
#include "db/Database.h"
#include "tools/CodesCheck.h"

namespace {

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

bool SameTables(const db::CodeTables& a, const db::CodeTables& b) {
  return a.formNames == b.formNames && a.typeNames == b.typeNames && a.vendorNames == b.vendorNames &&
         a.vendorMaterialNames == b.vendorMaterialNames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if ((data[0] & 1) && file.size() >= 4) {
    const uint32_t crc = Crc32(std::span<const uint8_t>(file).first(file.size() - 4));
    for (int k = 0; k < 4; ++k) file[file.size() - 4 + k] = static_cast<uint8_t>(crc >> (8 * k));
  }

  db::CodeTables decoded;
  const std::string problem = db::DecodeCodeFile(file, decoded);
  if (problem.empty() && db::EncodeCodeFile(decoded) != file)
    fuzzsupport::Fail("an accepted codes.db does not encode back to its bytes");

  const auto& dir = fuzzsupport::ScratchDir();
  fuzzsupport::WriteFile(dir / db::kCodes,
                         std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  db::Database d;
  d.dir = dir;
  const std::string loaded = db::LoadDatabaseCodeTables(d);
  if (loaded != problem) fuzzsupport::Fail("the loader and the decoder disagree about a codes.db");
  db::CodeTables builtIn;
  db::LoadCodeTables(builtIn);
  if (!SameTables(d.codes, problem.empty() ? decoded : builtIn))
    fuzzsupport::Fail("the loaded tables are neither the file's nor the built-in ones");

  // Every code used once, so that every rule of the check applies.
  tools::CodeUses uses;
  for (auto& u : uses.forms) u = {1, "core.db1: record 1"};
  for (auto& u : uses.types) u = {1, "material.db1: record 1"};
  for (auto& u : uses.vendors) u = {1, "material.db1: record 1"};
  for (const std::string& line : tools::CheckCodeTables(d.codes, uses))
    if (line.rfind("codes.db: ", 0) != 0) fuzzsupport::Fail("a codes.db problem that does not say so");
  // The guarded lookups on every table, codes outside them included.
  for (int v = -1; v <= db::kVendorCount; ++v)
    for (int t = -1; t <= db::kTypeCount; ++t) (void)d.codes.MaterialName(v, t, v + t);
  return 0;
}
