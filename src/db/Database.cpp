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
  std::array<uint8_t, kMaterialNoteSize> bytes;
  const size_t got = notes.Read(notesOffset, bytes);
  return std::string(MaterialNoteAt(std::span<const uint8_t>(bytes).first(got), 0));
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

bool OpenMaterialFiles(Database& d) {
  const bool usable = FileExists(d.dir, kMaterial1) == kFileFound &&
                      FileExists(d.dir, kMaterial3) == kFileFound && d.material1.Open(DataPath(d, kMaterial1));
  if (!usable) {
    d.material1.Close();
    d.materialCount = 0;
    return false;
  }
  d.materialCount = MaterialCountOf(d.material1.Size());
  return true;
}

// ---- core files ------------------------------------------------------------

CoreFilesCheck OpenCoreFiles(Database& d) {
  using Fault = CoreFilesCheck::Fault;
  CoreFilesCheck check;
  for (const char* name : {kCore1, kCore2, kCore3, kIndex})
    if (FileExists(d.dir, name) != kFileFound) check.missing.push_back(name);
  if (!check.missing.empty()) {
    check.fault = Fault::kMissing;
    return check;
  }
  // A file that exists but cannot be read is as unusable as a damaged one.
  const CoreFileLength core1 = d.core1.Open(DataPath(d, kCore1)) ? CheckCore1Length(d.core1.Size())
                                                                  : CoreFileLength::kNotWholeRecords;
  if (core1 == CoreFileLength::kNotWholeRecords || core1 == CoreFileLength::kTooManyRecords) {
    check.fault = Fault::kCore1Damaged;
    return check;
  }
  if (!d.core2.Open(DataPath(d, kCore2)) || !WholeDimensionRecords(d.core2.Size())) {
    check.fault = Fault::kCore2Damaged;
    return check;
  }
  const int records = static_cast<int>(d.core1.Size() / kCoreRecordSize);  // at most kMaxCoreRecords
  ReadCore(d, records);  // the trailer; a file of no records reads as zeros
  d.coreCount = records > 0 ? records - 1 : 0;
  if (records == 0 || !IsTrailer(d.core)) {
    check.fault = Fault::kNoTrailer;
    return check;
  }
  d.core3.Open(DataPath(d, kCore3));
  d.dbDateText = d.core3.ReadText(d.core.partNumberOffset, d.core.partNumberLength);
  d.dbRevisionText = d.core3.ReadText(d.core.notesOffset, d.core.notesLength);
  return check;
}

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

bool LoadFigureDirectory(Database& d, int displayMode) {
  d.figureCount = 0;
  d.figureDirectory.assign(1, FigureEntry{});
  ByteFile figures;
  if (!figures.Open(DataPath(d, kFigures))) return false;

  std::array<uint8_t, 2> count{};
  figures.Read(0, count);
  // A count larger than the file can hold keeps its directory entries past
  // the end as zeros, which are empty figures.
  d.figureCount = DecodeFigureCount(count);
  std::vector<uint8_t> directories(FigureDirectoriesSize(d.figureCount));
  directories.resize(figures.Read(0, directories));
  d.figureDirectory = DecodeFigureDirectory(directories, d.figureCount, displayMode == 2);
  return true;
}

std::string ReadFigure(const Database& d, int k) {
  if (k < 1 || k > d.figureCount || static_cast<size_t>(k) >= d.figureDirectory.size())
    return {};
  const FigureEntry& e = d.figureDirectory[k];
  if (!HasFigureBytes(e)) return {};
  ByteFile figures;
  if (!figures.Open(DataPath(d, kFigures))) return {};
  return figures.ReadText(e.offset, static_cast<size_t>(e.length));
}

}  // namespace db
