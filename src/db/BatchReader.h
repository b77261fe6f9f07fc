// Reading one file's records and texts during a pass, without decoding them.
//
// A BatchReader holds a ByteFile::Batch for its lifetime and hands out
// pointers to the bytes where they lie in the batch's copy of the file, so
// that a pass can decode only the fields it tests (see CoreBytes in
// db/Records.h). The guards of ByteFile hold as ever: a record that is not
// wholly inside the file comes as a copy with zeros for the bytes outside it,
// and a text is cut to the bytes that exist. Nothing is read outside the
// copy, and the copy does not change while the reader lives, whatever
// happens to the file.
//
// A pointer (or view) stays valid until the next call on the same reader or
// the reader's end, whichever comes first.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/ByteFile.h"

namespace db {

template <size_t kRecordSize>
class BatchReader {
 public:
  explicit BatchReader(const ByteFile& file)
      : file_(file), batch_(file), bytes_(file.BatchBytes()), records_(bytes_.size() / kRecordSize) {}
  BatchReader(const BatchReader&) = delete;
  BatchReader& operator=(const BatchReader&) = delete;

  // The kRecordSize bytes of record `number` (counted from 1).
  const uint8_t* Record(int64_t number) {
    // Numbers below 1 wrap to huge indexes and take the guarded copy.
    const uint64_t index = static_cast<uint64_t>(number) - 1;
    if (index < records_) [[likely]]
      return bytes_.data() + index * kRecordSize;
    return Guarded(number);
  }

  // Up to `length` bytes of text at byte `offset`: only the bytes that exist
  // (none for a negative offset or one past the end).
  std::string_view Text(int64_t offset, size_t length) {
    if (bytes_.empty()) {
      // Empty (or closed) file: the plain guarded read.
      text_ = file_.ReadText(offset, length);
      return text_;
    }
    if (offset < 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return {};
    const size_t at = static_cast<size_t>(offset);
    return {reinterpret_cast<const char*>(bytes_.data()) + at, std::min(length, bytes_.size() - at)};
  }

 private:
  // A record the batch's copy does not hold, read the guarded way; kept out
  // of line so that Record itself inlines into the passes' loops.
  [[gnu::noinline]] const uint8_t* Guarded(int64_t number) {
    file_.ReadRecord(number, scratch_);
    return scratch_.data();
  }

  const ByteFile& file_;
  ByteFile::Batch batch_;
  std::span<const uint8_t> bytes_;  // the batch's copy of the file
  uint64_t records_;                // whole records in bytes_
  std::array<uint8_t, kRecordSize> scratch_{};
  std::string text_;
};

// Records walked in ascending order, read a block at a time into a buffer of
// the walk's own, for a walk outside any batch: a copy of the whole file
// would cost a newly allocated page per 4 KiB, more than reading the file
// does. Each record is read whole from one block, as the file is when its
// block is read; what the file lacks reads as zeros, as outside a batch.
// Any order works, but a record behind the block in hand reads its block
// again.
template <size_t kRecordSize>
class RecordStream {
 public:
  explicit RecordStream(const ByteFile& file) : file_(file), block_(kBlockRecords * kRecordSize) {}
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // The kRecordSize bytes of record `number` (counted from 1).
  const uint8_t* Record(int64_t number) {
    if (loaded_ && number >= first_ && number - first_ < static_cast<int64_t>(kBlockRecords)) [[likely]]
      return block_.data() + static_cast<size_t>(number - first_) * kRecordSize;
    return Load(number);
  }

 private:
  static constexpr size_t kBlockRecords = (size_t{64} << 10) / kRecordSize;

  [[gnu::noinline]] const uint8_t* Load(int64_t number) {
    loaded_ = true;
    first_ = number;
    file_.Read((number - 1) * static_cast<int64_t>(kRecordSize), block_);
    return block_.data();
  }

  const ByteFile& file_;
  std::vector<uint8_t> block_;
  int64_t first_ = 0;
  bool loaded_ = false;
};

}  // namespace db
