// The database files beyond their fixed records: how many records a file of
// a given length holds, the texts of core.db3 and the notes of material.db3,
// the figure directory of FIGURES.db1 and the trailer of core.db1, decoded
// from bytes in memory. The program's readers (db/Database.h) and corvane-db
// (which holds whole files in memory) read them through these alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "db/Records.h"

namespace db {

// ---- record counts -------------------------------------------------------------

// The most records core.db1 may hold, the trailer included: the program
// names core records by signed 16-bit view entries.
constexpr int kMaxCoreRecords = 32767;
// The most materials the program takes from material.db1.
constexpr int kMaxMaterials = 32767;

// Materials in a material.db1 of `size` bytes: the length in records
// rounded to the nearest whole one (a last record of at least half its
// bytes counts, its missing bytes read as 0), at most kMaxMaterials.
int MaterialCountOf(uint64_t size);
// Core records in a core.db1 of `size` bytes, the trailer not counted; 0
// when it holds no whole record.
int CoreCountOf(uint64_t size);
// Whole dimension records in a core.db2 of `size` bytes.
int DimensionCountOf(uint64_t size);

// What the length of core.db1 says about the file.
enum class CoreFileLength {
  kWhole,            // whole records, the trailer among them
  kNotWholeRecords,  // the records, and so the trailer, cannot be found
  kNoRecords,        // empty: no trailer
  kTooManyRecords,   // more than kMaxCoreRecords
};
CoreFileLength CheckCore1Length(uint64_t size);
// Whether core.db2 of `size` bytes is whole dimension records.
constexpr bool WholeDimensionRecords(uint64_t size) { return size % kDimensionRecordSize == 0; }

// The last record of core.db1 starts with this mark; its part number and
// notes are the database's date and revision texts.
constexpr uint8_t kTrailerMark = 'T';
constexpr bool IsTrailer(const CoreRecord& c) { return c.matVendorCode == kTrailerMark; }

// ---- records and texts ----------------------------------------------------------

// Fixed-length record `number` (counted from 1) of `file`, as ByteFile reads
// it: the bytes that exist, zeros for the rest.
template <size_t N>
std::array<uint8_t, N> RecordAt(std::span<const uint8_t> file, int64_t number) {
  std::array<uint8_t, N> out{};
  // A record past the last one that begins in the file is all zeros; the
  // test comes first so that the offset cannot overflow.
  if (number < 1 || static_cast<uint64_t>(number - 1) >= (file.size() + N - 1) / N) return out;
  const size_t at = static_cast<size_t>(number - 1) * N;
  std::memcpy(out.data(), file.data() + at, std::min(N, file.size() - at));
  return out;
}

// The text of `length` bytes at `offset`: the bytes of it that exist, none
// for a negative offset. `whole`, when given, says whether all of it exists.
std::string_view TextAt(std::span<const uint8_t> file, int64_t offset, size_t length, bool* whole = nullptr);

// Whether a material record has a note: a notesOffset of 0 or above.
constexpr bool HasNote(const MaterialRecord& m) { return m.notesOffset >= 0; }
// A note of material.db3 takes a length byte and at most 255 text bytes.
constexpr size_t kMaterialNoteSize = 256;
// The note at `notesOffset`: the length byte there and that many bytes after
// it, cut to the bytes that exist; none for a negative offset or one past
// the file. `whole`, when given, says whether the note lies wholly inside.
std::string_view MaterialNoteAt(std::span<const uint8_t> file, int64_t notesOffset, bool* whole = nullptr);

// ---- the figure directory --------------------------------------------------------

// One entry of the figure directory: where a figure record starts in
// FIGURES.db1 and how many bytes it has.
struct FigureEntry {
  int16_t offset = 0;
  int16_t length = 0;
};

// FIGURES.db1 starts with the figure count (16 bits; a negative one counts
// as none), then the directory of the 640 x 200 screen and the one of the
// 640 x 350 screen, an entry for every figure in each. Bytes missing at the
// end of the file read as 0.
int DecodeFigureCount(std::span<const uint8_t> file);
// The count as stored, negative or not.
int16_t StoredFigureCount(std::span<const uint8_t> file);
// The bytes from the start of the file that hold the count and both
// directories of `count` figures.
constexpr size_t FigureDirectoriesSize(int count) {
  return 2 + 8 * static_cast<size_t>(count > 0 ? count : 0);
}
// The directory of one screen: [k] for figure k, [0] unused.
std::vector<FigureEntry> DecodeFigureDirectory(std::span<const uint8_t> file, int count, bool ega);
// Whether an entry names figure bytes at all: a negative offset or a length
// of 0 or less is an empty figure.
constexpr bool HasFigureBytes(const FigureEntry& e) { return e.offset >= 0 && e.length > 0; }
// The bytes of a figure that exist; empty for an empty figure.
std::string_view FigureAt(std::span<const uint8_t> file, const FigureEntry& e);

}  // namespace db
