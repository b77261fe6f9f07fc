// Writing and reading codes.db (the layout is in CodeFile.h).
#include "db/CodeFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "db/Database.h"
#include "db/Status.h"

namespace db {

namespace {

// Converts code tables to the byte image of codes.db and back, and loads a database's tables.
// Encoding and decoding both walk the texts through ForEachText, so they share one order. Decoding
// checks the header first, then the texts, the end position and last the checksum. Loading puts
// the built-in tables in place first and replaces them only after a complete decode.
constexpr std::array<uint8_t, 4> kMark = {'C', 'V', 'C', 'T'};
constexpr int kVersion = 1;
constexpr size_t kHeaderSize = 10;
constexpr size_t kChecksumSize = 4;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // The polynomial is in its bit-reversed form, so the low bit is tested and the shift goes
    // right, as Crc32 does per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t LoadUint32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void AppendText(std::vector<uint8_t>& out, const std::string& text) {
  // The cut keeps the length within its two bytes; a length of 300 is stored as 0x2C, 0x01.
  const size_t n = text.size() > kMaxCodeText ? kMaxCodeText : text.size();
  out.push_back(static_cast<uint8_t>(n & 0xFF));
  out.push_back(static_cast<uint8_t>(n >> 8));
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Each text in file order, with the words a message names it by.
template <typename Visit>
void ForEachText(CodeTables& t, Visit visit) {
  // This order is the file format: changing it here makes existing files decode into the wrong
  // entries or fail.
  for (int i = 0; i < kFormCount; ++i) visit(t.formNames[i], "form name " + std::to_string(i));
  for (int i = 0; i < kTypeCount; ++i) visit(t.typeNames[i], "type name " + std::to_string(i));
  for (int v = 0; v < kVendorCount; ++v) {
    visit(t.vendorNames[v], "vendor name " + std::to_string(v));
    for (int k = 0; k < kTypeCount; ++k)
      visit(t.vendorMaterialNames[v][k],
            "the material names of vendor " + std::to_string(v) + ", type " + std::to_string(k));
  }
}

std::string CountProblem(const char* what, int got, int want) {
  return "it holds " + std::to_string(got) + " " + what + ", not " + std::to_string(want);
}

}  // namespace

std::vector<uint8_t> EncodeCodeFile(const CodeTables& tables) {
  std::vector<uint8_t> out(kMark.begin(), kMark.end());
  out.push_back(kVersion & 0xFF);
  out.push_back(kVersion >> 8);
  out.push_back(kFormCount);
  out.push_back(kTypeCount);
  out.push_back(kVendorCount);
  out.push_back(0);
  // ForEachText hands out mutable references for the decoder's sake, so the const tables are
  // copied to be walked.
  CodeTables copy = tables;
  ForEachText(copy, [&](const std::string& text, const std::string&) { AppendText(out, text); });
  const uint32_t crc = Crc32(out);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(crc >> (8 * k)));
  return out;
}

std::string DecodeCodeFile(std::span<const uint8_t> bytes, CodeTables& tables) {
  // At least 14 bytes must exist, which makes the fixed header reads valid and keeps the
  // subtraction for `end` from wrapping.
  if (bytes.size() < kHeaderSize + kChecksumSize)
    return "it is " + std::to_string(bytes.size()) + " bytes long, too short for its header";
  if (!std::equal(kMark.begin(), kMark.end(), bytes.begin())) return "it does not start with the mark CVCT";
  const int version = bytes[4] | bytes[5] << 8;
  if (version != kVersion) return "it is of version " + std::to_string(version) + ", not 1";
  if (bytes[6] != kFormCount) return CountProblem("form names", bytes[6], kFormCount);
  if (bytes[7] != kTypeCount) return CountProblem("type names", bytes[7], kTypeCount);
  if (bytes[8] != kVendorCount) return CountProblem("vendors", bytes[8], kVendorCount);
  const size_t end = bytes.size() - kChecksumSize;
  std::string problem;
  size_t at = kHeaderSize;
  ForEachText(tables, [&](std::string& text, const std::string& what) {
    // The walk cannot be stopped from here, so later visits do nothing and the first problem is
    // the one reported.
    if (!problem.empty()) return;
    if (at + 2 > end) {
      problem = "it ends before " + what;
      return;
    }
    const size_t n = bytes[at] | bytes[at + 1] << 8;
    at += 2;
    // With 20 bytes, `end` is 16; a first length of 5 leaves `at` at 12, and 17 > 16 gives "it
    // ends inside form name 0".
    if (at + n > end) {
      problem = "it ends inside " + what;
      return;
    }
    text.assign(reinterpret_cast<const char*>(bytes.data() + at), n);
    at += n;
  });
  if (!problem.empty()) return problem;
  // The checks above keep `at` from passing `end`, so the difference cannot wrap.
  if (at != end) return std::to_string(end - at) + " bytes stand between the last list and the checksum";
  if (Crc32(bytes.first(end)) != LoadUint32(bytes.data() + end))
    return "its checksum does not match its contents";
  return {};
}

std::string LoadDatabaseCodeTables(Database& d) {
  LoadCodeTables(d.codes);
  const std::filesystem::path path = FindFile(d.dir, kCodes);
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return "it cannot be read";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return "it cannot be read";
  // Decoding may fill some texts before it fails, so it works on a separate object and d.codes
  // keeps the built-in tables.
  CodeTables read;
  std::string problem = DecodeCodeFile(bytes, read);
  if (problem.empty()) d.codes = std::move(read);
  return problem;
}

}  // namespace db
