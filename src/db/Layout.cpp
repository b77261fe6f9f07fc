// The layout rules of the database files; see Layout.h.
#include "db/Layout.h"

#include <algorithm>

namespace db {

int MaterialCountOf(uint64_t size) {
  const uint64_t records = (size + kMaterialRecordSize / 2) / kMaterialRecordSize;
  return static_cast<int>(std::min<uint64_t>(records, kMaxMaterials));
}

int CoreCountOf(uint64_t size) {
  const uint64_t records = size / kCoreRecordSize;
  return records > 0 ? static_cast<int>(std::min<uint64_t>(records - 1, INT32_MAX)) : 0;
}

int DimensionCountOf(uint64_t size) {
  return static_cast<int>(std::min<uint64_t>(size / kDimensionRecordSize, INT32_MAX));
}

CoreFileLength CheckCore1Length(uint64_t size) {
  if (size % kCoreRecordSize != 0) return CoreFileLength::kNotWholeRecords;
  if (size == 0) return CoreFileLength::kNoRecords;
  if (size / kCoreRecordSize > kMaxCoreRecords) return CoreFileLength::kTooManyRecords;
  return CoreFileLength::kWhole;
}

std::string_view TextAt(std::span<const uint8_t> file, int64_t offset, size_t length, bool* whole) {
  const bool inside = offset >= 0 && static_cast<uint64_t>(offset) <= file.size() &&
                      length <= file.size() - static_cast<uint64_t>(offset);
  if (whole != nullptr) *whole = inside;
  if (offset < 0 || static_cast<uint64_t>(offset) >= file.size()) return {};
  const size_t at = static_cast<size_t>(offset);
  return {reinterpret_cast<const char*>(file.data()) + at, std::min(length, file.size() - at)};
}

std::string_view MaterialNoteAt(std::span<const uint8_t> file, int64_t notesOffset, bool* whole) {
  if (whole != nullptr) *whole = notesOffset < 0;
  if (notesOffset < 0 || static_cast<uint64_t>(notesOffset) >= file.size()) return {};
  const size_t length = file[static_cast<size_t>(notesOffset)];
  return TextAt(file, notesOffset + 1, length, whole);
}

int16_t StoredFigureCount(std::span<const uint8_t> file) {
  uint8_t count[2] = {};
  std::copy_n(file.begin(), std::min<size_t>(file.size(), 2), count);
  return LoadInt16(count);
}

int DecodeFigureCount(std::span<const uint8_t> file) { return std::max<int>(StoredFigureCount(file), 0); }

std::vector<FigureEntry> DecodeFigureDirectory(std::span<const uint8_t> file, int count, bool ega) {
  std::vector<FigureEntry> directory(static_cast<size_t>(std::max(count, 0)) + 1);
  const size_t start = 2 + (ega ? 4 * static_cast<size_t>(count) : 0);
  const std::span<const uint8_t> entries = file.size() > start ? file.subspan(start) : std::span<const uint8_t>();
  for (size_t k = 1; k < directory.size(); ++k) {
    const auto entry = RecordAt<4>(entries, static_cast<int64_t>(k));
    directory[k] = FigureEntry{LoadInt16(entry.data()), LoadInt16(entry.data() + 2)};
  }
  return directory;
}

std::string_view FigureAt(std::span<const uint8_t> file, const FigureEntry& e) {
  if (!HasFigureBytes(e)) return {};
  return TextAt(file, e.offset, static_cast<size_t>(e.length));
}

}  // namespace db
