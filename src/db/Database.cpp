// Readers of the material, core, index and figure files into the shared
// record buffers.
//
// Every read goes through a ByteFile, which turns anything outside a file
// into zero bytes (records) or the bytes that exist (texts). So a damaged
// database can show odd values but never makes a read run wild:
//   - a record number outside its file reads as an all-zero record, also for
//     a core's dimensionRecord outside core.db2;
//   - a text whose offset or length runs outside core.db3 or material.db3
//     gives only the bytes that exist (none for a negative offset);
//   - an index.db shorter than four columns of coreCount bytes reads the
//     missing bytes as 0;
//   - a figure number outside 1..figureCount, or a directory entry with a
//     negative offset or length, gives an empty figure;
//   - a code outside a table names nothing.
#include "db/Database.h"

#include <algorithm>

#include "db/Curves.h"
#include "db/Status.h"

namespace db {

std::filesystem::path DataPath(const Database& d, std::string_view name) {
  std::filesystem::path found = FindFile(d.dir, name);
  return found.empty() ? d.dir / std::filesystem::path(name) : found;
}

// ---- material files --------------------------------------------------------

void ReadMaterial(Database& d, int record) {
  std::array<uint8_t, kMaterialRecordSize> bytes;
  d.material1.ReadRecord(record, bytes);
  d.material = DecodeMaterial(bytes);
}

std::string MaterialDisplayName(const Database& d, const MaterialRecord& m) {
  return d.codes.MaterialName(m.vendorCode, m.typeCode, m.nameIndex);
}

std::string ReadMaterialNotes(const Database& d, int notesOffset) {
  if (notesOffset < 0) return {};
  ByteFile notes;
  if (!notes.Open(DataPath(d, kMaterial3))) return {};
  return ReadMaterialNotes(notes, notesOffset);
}

std::string ReadMaterialNotes(const ByteFile& notes, int notesOffset) {
  if (notesOffset < 0 || !notes.IsOpen()) return {};
  std::array<uint8_t, 1> length{};
  if (notes.Read(notesOffset, length) == 0) return {};
  return notes.ReadText(int64_t{notesOffset} + 1, length[0]);
}

// The record is read as the graph screen reads it (see db/Curves.h), from
// the bytes that exist.
bool ReadCurve(const Database& d, int k, CurveRecord& out) {
  if (k < 1 || k > kCurveCount) return false;
  const int64_t offset = d.material.curveOffset[k - 1];
  if (offset == 0) return false;
  ByteFile curves;
  if (!curves.Open(DataPath(d, kMaterial2))) return false;
  out = ReadCurveRecord(ReadCurveBytes(curves, offset));
  return true;
}

// ---- core files ------------------------------------------------------------

void ReadCore(Database& d, int record) {
  std::array<uint8_t, kCoreRecordSize> bytes;
  d.core1.ReadRecord(record, bytes);
  d.core = DecodeCore(bytes);
}

void ReadDimensions(Database& d) {
  std::array<uint8_t, kDimensionRecordSize> bytes;
  d.core2.ReadRecord(d.core.dimensionRecord, bytes);
  d.dimensions = DecodeDimensions(bytes);
}

void ReadPartNumber(Database& d) {
  d.coreText = d.core3.ReadText(d.core.partNumberOffset, d.core.partNumberLength);
}

void ReadCoreNotes(Database& d) {
  d.coreText = d.core3.ReadText(d.core.notesOffset, d.core.notesLength);
}

// The columns are read as a stream, one block of coreCount bytes after the
// other, keeping the last.
std::vector<uint8_t> ReadIndexColumn(const Database& d, int column) {
  std::vector<uint8_t> block(static_cast<size_t>(std::max(d.coreCount, 0)), 0);
  if (column < 1 || column > 4 || block.empty()) return block;
  ByteFile index;
  if (!index.Open(DataPath(d, kIndex))) return block;
  for (int c = 1; c <= column; ++c)
    index.Read(static_cast<int64_t>(c - 1) * d.coreCount, block);
  return block;
}

std::array<std::vector<uint8_t>, 4> ReadIndexColumns(const Database& d) {
  std::array<std::vector<uint8_t>, 4> columns;
  for (auto& c : columns) c.assign(static_cast<size_t>(std::max(d.coreCount, 0)), 0);
  if (columns[0].empty()) return columns;
  ByteFile index;
  if (!index.Open(DataPath(d, kIndex))) return columns;
  for (int c = 0; c < 4; ++c) index.Read(static_cast<int64_t>(c) * d.coreCount, columns[c]);
  return columns;
}

std::string CoreMaterialName(const Database& d, const CoreRecord& c) {
  return d.codes.MaterialName(c.matVendorCode, c.matTypeCode, c.matNameIndex);
}

void DecodeDimensions(Database& d) {
  for (int i = 0; i < 8; ++i) d.decoded.dimValue[i] = DimensionMm(d.dimensions.dim[i]);
  d.decoded.weightGrams = WeightGrams(d.core.weight);
}

// ---- figure file -----------------------------------------------------------

namespace {

void LoadDirectory(const ByteFile& file, int64_t offset, Database& d) {
  std::vector<uint8_t> bytes(4 * static_cast<size_t>(d.figureCount));
  file.Read(offset, bytes);
  for (int k = 1; k <= d.figureCount; ++k) {
    const uint8_t* p = bytes.data() + 4 * (k - 1);
    d.figureDirectory[k] = FigureEntry{LoadInt16(p), LoadInt16(p + 2)};
  }
}

}  // namespace

bool LoadFigureDirectory(Database& d, int displayMode) {
  d.figureCount = 0;
  d.figureDirectory.assign(1, FigureEntry{});
  ByteFile figures;
  if (!figures.Open(DataPath(d, kFigures))) return false;

  std::array<uint8_t, 2> count{};
  figures.Read(0, count);
  // A count larger than the file can hold keeps its directory entries past
  // the end as zeros, which are empty figures.
  d.figureCount = std::max<int>(LoadInt16(count.data()), 0);
  d.figureDirectory.assign(static_cast<size_t>(d.figureCount) + 1, FigureEntry{});
  LoadDirectory(figures, 2, d);
  if (displayMode == 2) LoadDirectory(figures, 2 + 4 * int64_t{d.figureCount}, d);
  return true;
}

std::string ReadFigure(const Database& d, int k) {
  if (k < 1 || k > d.figureCount || static_cast<size_t>(k) >= d.figureDirectory.size())
    return {};
  const FigureEntry& e = d.figureDirectory[k];
  if (e.offset < 0 || e.length <= 0) return {};
  ByteFile figures;
  if (!figures.Open(DataPath(d, kFigures))) return {};
  return figures.ReadText(e.offset, static_cast<size_t>(e.length));
}

}  // namespace db
