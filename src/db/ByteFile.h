// A read-only database file with guarded access: reading outside the file
// yields zero bytes (for records) or only the bytes that exist (for text),
// never undefined behaviour, whatever happens to the file while it is open
// (a file cut or rewritten under the program reads as a damaged one, never
// as a fault). Reads outside a batch go to the file's current bytes; a batch
// reads a private copy of them taken when it begins.
#pragma once

#include <sys/mman.h>
#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace db {

// The allocator of a batch copy of a file. The bytes are left as they are
// when it grows, since the file is read over them at once (zeroing them first
// would touch every page twice), and a large copy gets its pages mapped in one
// call rather than a page fault at a time as the read reaches them.
constexpr size_t kMappedCopyFrom = size_t{256} << 10;

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  static size_t Pages(size_t n) { return (n * sizeof(T) + 4095) / 4096 * 4096; }
  T* allocate(size_t n) {
    if (n * sizeof(T) < kMappedCopyFrom) return std::allocator<T>().allocate(n);
    void* p = ::mmap(nullptr, Pages(n), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) < kMappedCopyFrom) {
      std::allocator<T>().deallocate(p, n);
      return;
    }
    ::munmap(p, Pages(n));
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class ByteFile {
 public:
  ByteFile() = default;
  ~ByteFile();
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ByteFile(ByteFile&& other) noexcept;
  ByteFile& operator=(ByteFile&& other) noexcept;

  // Opens the file for reading; false when it cannot be opened.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Whether a Batch on this file is open: reads then come from its copy.
  bool InBatch() const { return batchDepth_ > 0; }
  // The file's length now (0 when closed).
  uint64_t Size() const;

  // Copies out.size() bytes starting at `offset`; bytes past the end of the
  // file (or a negative offset) are zero. Returns how many bytes came from
  // the file.
  size_t Read(int64_t offset, std::span<uint8_t> out) const;
  // Up to `length` bytes of text at `offset`: only the bytes that exist
  // (none for a negative offset).
  std::string ReadText(int64_t offset, size_t length) const;
  // Fixed-length record `number` (counted from 1) into `out`; zeros outside.
  size_t ReadRecord(int64_t number, std::span<uint8_t> out) const {
    // Inside a batch a whole record of the copy is a single move; every
    // other case takes the checked path.
    if (batchDepth_ > 0 && number >= 1 && number <= kFastRecordLimit &&
        out.size() <= kFastRecordSize) {
      const uint64_t end = static_cast<uint64_t>(number) * out.size();
      if (end <= snapshot_.size()) {
        std::memcpy(out.data(), snapshot_.data() + (end - out.size()), out.size());
        return out.size();
      }
    }
    return ReadRecordChecked(number, out);
  }

  // Inside a batch: the file's bytes as the batch took them. Empty outside a
  // batch or for an empty file. Valid until the outermost batch ends.
  std::span<const uint8_t> BatchBytes() const;

  // A run of reads (a pass over many records) that all read the file's bytes
  // as they were when the batch began: the outermost batch copies the file
  // (or keeps the copy of the last batch while the file is provably the same
  // file, unchanged), and every read in it is served from that copy. Bytes
  // changed, added or cut later are not seen until the batch ends; nothing a
  // batch reads can fault. Batches nest; the outermost one takes the copy.
  class Batch {
   public:
    explicit Batch(const ByteFile& file);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    const ByteFile& file_;
  };

 private:
  static constexpr int64_t kFastRecordLimit = int64_t{1} << 40;
  static constexpr size_t kFastRecordSize = 4096;
  size_t ReadRecordChecked(int64_t number, std::span<uint8_t> out) const;
  void TakeSnapshot() const;

  // What tells one state of the file from another: a copy is kept only while
  // all of these are as they were when it was taken.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const;
  };

  int fd_ = -1;
  mutable std::vector<uint8_t, UninitialisedAllocator<uint8_t>> snapshot_;  // the batch's copy of the file
  mutable Stamp stamp_;                    // the file as the copy was taken
  mutable bool snapshotTrusted_ = false;   // the copy may serve the next batch
  mutable int batchDepth_ = 0;             // open Batch scopes on this file
};

}  // namespace db
