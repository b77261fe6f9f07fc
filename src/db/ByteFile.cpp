// Guarded, read-only access to one database file.
//
// A file is addressed by byte position (0-based) or by fixed-length record
// number (1-based). Whatever a damaged record asks for, a read only ever
// touches bytes that exist: positions before 0 or past the end read as zero
// bytes for records, and texts are cut to the bytes that exist.
//
// The file is never mapped. A mapping faults (SIGBUS) when it is read past
// the file's end after the file has shrunk, and a database may be cut or
// rewritten under the program at any moment (a copy into its folder), so no
// check of the length before a mapped read can close the gap. Instead:
//
// - A read outside a batch is one pread of the bytes it wants; the file ends
//   where pread stops, so a file that shrinks reads as a short one.
// - A batch (a pass over tens of thousands of records) reads from a private
//   copy of the whole file. Copying costs about what one pass costs, so the
//   copy is kept for the next batch while the file is the same file with the
//   same length and times. A file changed within a second of the copy may
//   have been changed within one tick of the file system's clock, which the
//   times do not tell apart, so such a copy serves its own batch only.
#include "db/ByteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace db {

namespace {

// pread until `size` bytes are in or the file ends; retries interrupted and
// short reads. Returns the bytes read (fewer at the end of the file or on an
// error, which reads like the end).
size_t ReadFully(int fd, uint8_t* out, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A copy of a file last changed this close to the copy is not kept.
constexpr time_t kSettledSeconds = 1;

}  // namespace

bool ByteFile::Stamp::operator==(const Stamp& o) const {
  return device == o.device && inode == o.inode && size == o.size && SameTime(modified, o.modified) &&
         SameTime(changed, o.changed);
}

ByteFile::~ByteFile() { Close(); }

ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(other.fd_),
      snapshot_(std::move(other.snapshot_)),
      stamp_(other.stamp_),
      snapshotTrusted_(other.snapshotTrusted_) {
  other.fd_ = -1;
  other.snapshot_.clear();
  other.snapshotTrusted_ = false;
}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    snapshot_ = std::move(other.snapshot_);
    stamp_ = other.stamp_;
    snapshotTrusted_ = other.snapshotTrusted_;
    other.fd_ = -1;
    other.snapshot_.clear();
    other.snapshotTrusted_ = false;
  }
  return *this;
}

bool ByteFile::Open(const std::filesystem::path& path) {
  Close();
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // A directory opens for reading on POSIX but is no data file.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void ByteFile::Close() {
  snapshot_.clear();
  snapshot_.shrink_to_fit();
  snapshotTrusted_ = false;
  if (fd_ >= 0) {
    ::close(fd_);  // read-only: nothing to lose if close reports an error
    fd_ = -1;
  }
}

uint64_t ByteFile::Size() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

namespace {

bool StampOf(int fd, dev_t& device, ino_t& inode, off_t& size, timespec& modified, timespec& changed) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  size = st.st_size;
  modified = st.st_mtim;
  changed = st.st_ctim;
  return true;
}

}  // namespace

// Copies the whole file for the batch that begins, unless the copy of the
// last batch is of the file as it still is.
void ByteFile::TakeSnapshot() const {
  Stamp now;
  if (fd_ < 0 || !StampOf(fd_, now.device, now.inode, now.size, now.modified, now.changed)) {
    snapshot_.clear();
    snapshotTrusted_ = false;
    return;
  }
  if (snapshotTrusted_ && now == stamp_) return;
  snapshotTrusted_ = false;
  const uint64_t size = static_cast<uint64_t>(now.size);
  if (size > std::numeric_limits<size_t>::max() / 2) {
    snapshot_.clear();  // no copy of that size: the batch reads an empty file
    return;
  }
  snapshot_.resize(static_cast<size_t>(size));
  snapshot_.resize(ReadFully(fd_, snapshot_.data(), snapshot_.size(), 0));
  // Kept for later batches only if nothing changed while it was read and the
  // file had settled before it.
  Stamp after;
  timespec clock{};
  if (StampOf(fd_, after.device, after.inode, after.size, after.modified, after.changed) &&
      after == now && snapshot_.size() == size && ::clock_gettime(CLOCK_REALTIME, &clock) == 0) {
    const time_t latest = std::max(now.modified.tv_sec, now.changed.tv_sec);
    snapshotTrusted_ = clock.tv_sec - latest > kSettledSeconds;
    stamp_ = now;
  }
}

ByteFile::Batch::Batch(const ByteFile& file) : file_(file) {
  if (file_.batchDepth_ == 0) file_.TakeSnapshot();
  ++file_.batchDepth_;
}

ByteFile::Batch::~Batch() { --file_.batchDepth_; }

std::span<const uint8_t> ByteFile::BatchBytes() const {
  if (batchDepth_ == 0 || fd_ < 0) return {};
  return snapshot_;
}

size_t ByteFile::Read(int64_t offset, std::span<uint8_t> out) const {
  // Whatever the file does not give reads as zeros; only those bytes are
  // cleared, not the whole window first.
  const auto zeros = [&out](size_t from) {
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), uint8_t{0});
    return size_t{0};
  };
  if (fd_ < 0 || out.empty()) return zeros(0);
  // Skip the part of the window that lies before the file.
  size_t skip = 0;
  if (offset < 0) {
    const uint64_t before = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (before >= out.size()) return zeros(0);
    skip = static_cast<size_t>(before);
    offset = 0;
  }
  if (offset > std::numeric_limits<off_t>::max() - static_cast<int64_t>(out.size())) return zeros(0);
  std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(skip), uint8_t{0});
  uint8_t* to = out.data() + skip;
  const size_t wanted = out.size() - skip;
  size_t got = 0;
  if (batchDepth_ == 0) {
    got = ReadFully(fd_, to, wanted, offset);
  } else if (static_cast<uint64_t>(offset) < snapshot_.size()) {
    got = std::min<size_t>(wanted, snapshot_.size() - static_cast<size_t>(offset));
    std::memcpy(to, snapshot_.data() + offset, got);
  }
  zeros(skip + got);
  return got;
}

std::string ByteFile::ReadText(int64_t offset, size_t length) const {
  if (fd_ < 0 || offset < 0 || length == 0) return {};
  if (batchDepth_ > 0) {
    if (static_cast<uint64_t>(offset) >= snapshot_.size()) return {};
    const size_t at = static_cast<size_t>(offset);
    return std::string(reinterpret_cast<const char*>(snapshot_.data()) + at,
                       std::min(length, snapshot_.size() - at));
  }
  // Never more than the file holds now, whatever length a damaged record asks.
  const uint64_t size = Size();
  if (static_cast<uint64_t>(offset) >= size) return {};
  std::string text(static_cast<size_t>(std::min<uint64_t>(length, size - offset)), '\0');
  text.resize(ReadFully(fd_, reinterpret_cast<uint8_t*>(text.data()), text.size(), offset));
  return text;
}

size_t ByteFile::ReadRecordChecked(int64_t number, std::span<uint8_t> out) const {
  int64_t offset = 0;
  if (number < 1 || out.empty() ||
      __builtin_mul_overflow(number - 1, static_cast<int64_t>(out.size()), &offset)) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return 0;
  }
  return Read(offset, out);
}

}  // namespace db
