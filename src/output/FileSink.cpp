// The output files: looked at when named, opened at their first byte, and an
// overwrite written beside the old file and renamed over it at the end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "output/FdWrite.h"
#include "output/OutputNames.h"
#include "output/ReplacementFile.h"
#include "output/Sink.h"

namespace output {

namespace {

// What a file name stands for now: nothing (errno ENOENT), an ordinary file,
// or something else, which is refused. A symbolic link is followed.
std::string NotOrdinaryReason(const struct stat& st, const std::string& path) {
  if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return path + " is a FIFO, not an ordinary file";
  if (S_ISSOCK(st.st_mode)) return path + " is a socket, not an ordinary file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return path + " is a device, not an ordinary file";
  return path + " is not an ordinary file";
}

// The folder a new file would go into.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DatabaseRefusal(const std::string& path) {
  return std::filesystem::path(path).filename().string() + " is a database file";
}

// An output file, opened at its first byte (or at Close). Appended to in
// place. Otherwise (kCreate) the job goes to a new file beside the one it
// names, which is renamed over it when the sink closes with every byte
// written: a failed job leaves an existing file whole and no new one, and
// a job given up or a program that ends before its first byte leaves
// nothing at all.
class FileSink : public Sink {
 public:
  FileSink(std::string path, FileMode mode, std::filesystem::path dataFolder)
      : path_(std::move(path)), mode_(mode), dataFolder_(std::move(dataFolder)) {}
  ~FileSink() override {
    std::string ignored;
    CloseFd(fd_, ignored);
  }

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override {
    if (OpenNow(error) && WriteAll(Fd(), bytes, error)) return true;
    writeFailed_ = true;
    return false;
  }
  bool DoClose(std::string& error) override {
    if (!OpenNow(error)) return false;
    if (mode_ == FileMode::kAppend || inPlace_) return CloseFd(fd_, error);
    if (writeFailed_) {
      replacement_.Discard();
      return false;
    }
    // The rename lands on the file named, resolved as at its opening: it is
    // tested once more, so that no link made since turns it into a
    // database file.
    if (std::string why = DatabaseFileReason(target_, dataFolder_); !why.empty()) {
      replacement_.Discard();
      error = why;
      return false;
    }
    return replacement_.Commit(error);
  }
  bool DoAbandon(std::string& error) override {
    replacement_.Discard();
    return CloseFd(fd_, error);
  }

 private:
  int Fd() const { return mode_ == FileMode::kAppend || inPlace_ ? fd_ : replacement_.Fd(); }
  bool OpenNow(std::string& error) {
    if (opened_) return Fd() >= 0;
    opened_ = true;
    return mode_ == FileMode::kAppend ? OpenToAppend(error) : OpenReplacement(error);
  }

  // The file the name leads to (through symbolic links: it is that file
  // which is replaced, the links stay), tested as it is now, and the new
  // file beside it.
  bool OpenReplacement(std::string& error) {
    target_ = FollowLinks(path_).string();
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
      error = std::strerror(errno);
      return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
      error = NotOrdinaryReason(st, path_);
      return false;
    }
    if (exists ? IsDatabaseFile(st, dataFolder_) : !DatabaseFileReason(target_, dataFolder_).empty()) {
      error = DatabaseRefusal(path_);
      return false;
    }
    if (replacement_.Create(target_, exists ? &st : nullptr, error)) return true;
    // A folder that takes no new file but holds a file we may write: that
    // file is written in place, as nothing else can be.
    const int why = replacement_.CreateErrno();
    if (!exists || (why != EACCES && why != EPERM && why != EROFS)) return false;
    return OpenInPlace(error);
  }

  bool OpenInPlace(std::string& error) {
    inPlace_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
      error = std::strerror(errno);
      return false;
    }
    struct stat st {};
    std::string why;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
      why = NotOrdinaryReason(st, path_);
    else if (IsDatabaseFile(st, dataFolder_))
      why = DatabaseRefusal(path_);
    else if (::ftruncate(fd_, 0) != 0)
      why = std::strerror(errno);
    if (!why.empty()) {
      error = why;
      CloseFd(fd_, why);
      return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
  }

  // Opens without blocking (a FIFO put there since the name was looked at
  // fails at once instead of waiting for a reader) and takes the file only
  // when it is an ordinary one.
  bool OpenToAppend(std::string& error) {
    const int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_APPEND;
    fd_ = ::open(path_.c_str(), flags | O_CREAT | O_EXCL, 0666);
    const bool created = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path_.c_str(), flags);
    if (fd_ < 0) {
      error = std::strerror(errno);
      return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      error = NotOrdinaryReason(st, path_);
      CloseFd(fd_, error);
      return false;
    }
    // The name may have been made a link to the database since it was
    // looked at: the file opened is the one tested, before a byte of it
    // changes.
    if (IsDatabaseFile(st, dataFolder_)) {
      error = DatabaseRefusal(path_);
      if (created) ::unlink(path_.c_str());
      CloseFd(fd_, error);
      return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
  }

  std::string path_;
  FileMode mode_;
  std::filesystem::path dataFolder_;
  std::string target_;            // kCreate: the file replaced
  ReplacementFile replacement_;  // kCreate: the new file
  int fd_ = -1;                  // kAppend
  bool opened_ = false;
  bool inPlace_ = false;         // kCreate in a folder that takes no new file
  bool writeFailed_ = false;
};

}  // namespace

bool HoldsControlCharacter(std::string_view name) {
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return true;
  }
  return false;
}

std::unique_ptr<Sink> OpenFileSink(const std::string& path, FileMode mode, std::string* error,
                                   const std::filesystem::path& dataFolder) {
  auto refuse = [&](std::string why) -> std::unique_ptr<Sink> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (path.empty()) return refuse("no file name");
  if (HoldsControlCharacter(path)) return refuse("the name holds a control character");
  if (std::string why = DatabaseFileReason(path, dataFolder); !why.empty()) return refuse(why);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return refuse(NotOrdinaryReason(st, path));
  } else if (errno != ENOENT) {
    return refuse(std::strerror(errno));
  } else {
    // A new file: its folder must be there. Whether the folder takes it is
    // known only when it is created, at the first byte.
    const std::string folder = FolderOf(path);
    struct stat fst {};
    if (::stat(folder.c_str(), &fst) != 0) return refuse(std::strerror(errno));
    if (!S_ISDIR(fst.st_mode)) return refuse(std::strerror(ENOTDIR));
  }
  return std::make_unique<FileSink>(path, mode, dataFolder);
}

}  // namespace output
