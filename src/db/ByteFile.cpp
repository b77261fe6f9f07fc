// Guarded, read-only access to one database file.
//
// A file is addressed by byte position (0-based) or by fixed-length record
// number (1-based). Whatever a damaged record asks for, a read only ever
// touches bytes that exist: positions before 0 or past the end read as zero
// bytes for records, and texts are cut to the bytes that exist. Reads go to
// the file each time (pread), so nothing here caches what the file holds.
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

}  // namespace

ByteFile::~ByteFile() { Close(); }

ByteFile::ByteFile(ByteFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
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

size_t ByteFile::Read(int64_t offset, std::span<uint8_t> out) const {
  std::fill(out.begin(), out.end(), uint8_t{0});
  if (fd_ < 0 || out.empty()) return 0;
  // Skip the part of the window that lies before the file.
  size_t skip = 0;
  if (offset < 0) {
    const uint64_t before = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (before >= out.size()) return 0;
    skip = static_cast<size_t>(before);
    offset = 0;
  }
  if (offset > std::numeric_limits<off_t>::max() - static_cast<int64_t>(out.size())) return 0;
  return ReadFully(fd_, out.data() + skip, out.size() - skip, offset);
}

std::string ByteFile::ReadText(int64_t offset, size_t length) const {
  if (fd_ < 0 || offset < 0 || length == 0) return {};
  const uint64_t size = Size();
  if (static_cast<uint64_t>(offset) >= size) return {};
  const size_t available = static_cast<size_t>(std::min<uint64_t>(length, size - offset));
  std::string text(available, '\0');
  const size_t got =
      ReadFully(fd_, reinterpret_cast<uint8_t*>(text.data()), available, offset);
  text.resize(got);
  return text;
}

size_t ByteFile::ReadRecord(int64_t number, std::span<uint8_t> out) const {
  const int64_t size = static_cast<int64_t>(out.size());
  if (number < 1 || size == 0 || number - 1 > std::numeric_limits<int64_t>::max() / size) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    return 0;
  }
  return Read((number - 1) * size, out);
}

}  // namespace db
