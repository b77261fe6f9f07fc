// Writing beside a file and renaming over it.
#include "output/ReplacementFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace output {

namespace {

constexpr size_t kNameRoom = 200;  // of NAME, so the whole name stays under 255 bytes

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six characters of [A-Za-z0-9], from the system's random source.
std::string RandomTail() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No random source: the clock and the process still make a fresh name.
    unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761u ^ static_cast<unsigned long>(std::time(nullptr));
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(v >>= 5);
  }
  std::string tail;
  for (unsigned char b : bytes) tail += kLetters[b % (sizeof kLetters - 1)];
  return tail;
}

}  // namespace

std::string ReplacementPrefix(const std::string& targetName) {
  return "." + targetName.substr(0, kNameRoom) + ".corvane-";
}

bool ReplacementFile::Create(const std::string& target, const struct stat* existing, std::string& error) {
  Discard();
  createErrno_ = 0;
  const std::string prefix = FolderPart(target) + ReplacementPrefix(NamePart(target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + RandomTail();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      createErrno_ = errno;
      error = std::strerror(errno);
      return false;
    }
    fd_ = fd;
    temporary_ = name;
    target_ = target;
    if (existing) {
      // The old file's owner where the system lets us give it (it may not),
      // and its permissions.
      if (::fchown(fd_, existing->st_uid, existing->st_gid) != 0) { /* kept ours */ }
      if (::fchmod(fd_, existing->st_mode & 07777) != 0) {
        error = std::strerror(errno);
        Discard();
        return false;
      }
    }
    return true;
  }
  error = "no free name for the new file";
  return false;
}

bool ReplacementFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "the new file is not open";
    return false;
  }
  const int rc = ::close(fd_);
  fd_ = -1;
  // A failed close may have lost data (a late ENOSPC, NFS): never renamed.
  if (rc != 0 && errno != EINTR) {
    error = std::strerror(errno);
    Discard();
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = std::strerror(errno);
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace output
