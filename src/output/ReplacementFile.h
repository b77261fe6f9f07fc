// Overwriting a file without losing it: the new contents are written to a
// file of their own beside the old one and renamed over it only when all of
// them were written, so a write that fails (a full disk, an I/O error) or a
// program that ends half-way leaves the old file whole. The new file is
// hidden and named for its target, ".NAME.corvane-XXXXXX", so that one left
// by a crash is never taken for the file itself or for a database file.
#pragma once

#include <sys/stat.h>

#include <string>

namespace output {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { Discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the new file for `target` in the target's folder, open for
  // writing: with the permissions (and, where allowed, the owner) of
  // `existing`, the target's stat, or as a new file gets them (0666 less
  // the umask) when the target does not exist (nullptr).
  bool Create(const std::string& target, const struct stat* existing, std::string& error);
  // The errno of the last failed Create's open (0: it did not fail there).
  int CreateErrno() const { return createErrno_; }
  int Fd() const { return fd_; }
  // Closes the new file and renames it over the target; false with `error`
  // set (the new file removed, the target as it was) when either fails.
  bool Commit(std::string& error);
  // Closes and removes the new file; the target is left as it was.
  void Discard();
  // The new file's name while it exists; empty after Commit or Discard.
  const std::string& Path() const { return temporary_; }

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  int createErrno_ = 0;
};

// The name of the hidden file that may replace `target`'s file name: the
// prefix before the six random characters (".NAME.corvane-").
std::string ReplacementPrefix(const std::string& targetName);

}  // namespace output
