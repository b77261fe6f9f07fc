// The output sinks: memory, line width, file descriptors and lp.
#include "output/Sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "output/FdWrite.h"
#include "output/Lp.h"
#include "output/OutputNames.h"
#include "pc/Cp437.h"

namespace output {

bool StdoutSink::DoWrite(std::string_view bytes, std::string& error) {
  // A block goes out as one write, after what stdio holds; a line through
  // stdio's buffer.
  if (bytes.size() >= 4096) return std::fflush(stdout) == 0 ? WriteAll(STDOUT_FILENO, bytes, error)
                                                              : (error = std::strerror(errno), false);
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  error = std::strerror(errno);
  return false;
}

bool StdoutSink::DoClose(std::string& error) {
  if (std::fflush(stdout) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool Sink::Write(std::string_view bytes) {
  if (failed_ || closed_) return false;
  if (bytes.empty()) return true;
  written_ = true;
  if (!DoWrite(bytes, error_)) failed_ = true;
  return !failed_;
}

bool Sink::Flush() {
  if (failed_ || closed_) return !failed_;
  if (!DoFlush(error_)) failed_ = true;
  return !failed_;
}

bool Sink::Abandon() {
  if (closed_ || written_) return Close();
  closed_ = true;
  std::string error;
  if (!DoAbandon(error)) {
    error_ = error;
    failed_ = true;
  }
  return !failed_;
}

bool Sink::Close() {
  if (closed_) return !failed_;
  closed_ = true;
  std::string error;
  if (!DoClose(error)) {
    if (!failed_) error_ = error;
    failed_ = true;
  }
  return !failed_;
}

// ---- WidthSink ----------------------------------------------------------

bool WidthSink::DoWrite(std::string_view bytes, std::string& error) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n') {
      column_ = 0;
    } else if (c >= 32) {
      if (column_ == width_) {
        out += "\r\n";
        column_ = 0;
      }
      ++column_;
    }
    out += ch;
  }
  if (!inner_.Write(out)) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool WidthSink::DoClose(std::string& error) {
  if (!inner_.Close()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool WidthSink::DoFlush(std::string& error) {
  if (!inner_.Flush()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool WidthSink::DoAbandon(std::string& error) {
  if (!inner_.Abandon()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

// ---- BlockSink ----------------------------------------------------------

bool BlockSink::DoWrite(std::string_view bytes, std::string& error) {
  if (buffer_.empty()) {
    // Whole blocks of a write that starts a block go on as they are.
    for (; bytes.size() >= kBlock; bytes.remove_prefix(kBlock))
      if (!inner_.Write(bytes.substr(0, kBlock))) {
        error = inner_.Error();
        return false;
      }
    buffer_.append(bytes);
    return true;
  }
  buffer_.append(bytes);
  if (buffer_.size() < kBlock) return true;
  // Whole blocks go on; the rest waits for the next write.
  size_t at = 0;
  bool ok = true;
  for (; ok && buffer_.size() - at >= kBlock; at += kBlock)
    ok = inner_.Write(std::string_view(buffer_).substr(at, kBlock));
  buffer_.erase(0, at);
  if (!ok) error = inner_.Error();
  return ok;
}

bool BlockSink::Pass(std::string& error) {
  const bool ok = buffer_.empty() || inner_.Write(buffer_);
  buffer_.clear();
  if (!ok) error = inner_.Error();
  return ok;
}

bool BlockSink::DoFlush(std::string& error) {
  if (!Pass(error)) return false;
  if (!inner_.Flush()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool BlockSink::DoClose(std::string& error) {
  const bool passed = Pass(error);
  if (!inner_.Close()) {
    if (passed) error = inner_.Error();
    return false;
  }
  return passed;
}

bool BlockSink::DoAbandon(std::string& error) {
  buffer_.clear();
  if (!inner_.Abandon()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

// ---- FdSink -------------------------------------------------------------

// Writes everything to `fd`.
bool WriteAll(int fd, std::string_view bytes, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) {
      error = "nothing could be written";
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool CloseFd(int& fd, std::string& error) {
  if (fd < 0) return true;
  const int rc = ::close(fd);
  fd = -1;
  if (rc != 0 && errno != EINTR) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}


FdSink::~FdSink() {
  std::string ignored;
  CloseFd(fd_, ignored);
}

bool FdSink::DoWrite(std::string_view bytes, std::string& error) { return WriteAll(fd_, bytes, error); }

bool FdSink::DoClose(std::string& error) { return CloseFd(fd_, error); }

// ---- lp -----------------------------------------------------------------

namespace {

// The first line lp wrote to `fd` (a temporary file), without its blanks.
std::string FirstLine(int fd) {
  std::string text;
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) text.assign(buffer, static_cast<size_t>(n));
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (HoldsControlCharacter(text)) text.clear();
  return text;
}

// Writes everything to lp's pipe (non-blocking), waiting at most `bound` for
// lp to take each part: an lp that stops reading fails the job instead of
// holding the program.
bool WriteToLp(int fd, std::string_view bytes, std::chrono::milliseconds bound, std::string& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p {fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(bound.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        error = LpTimedOutText(bound);
        return false;
      }
      continue;  // writable, or an error the next write reports
    }
    error = n < 0 ? std::strerror(errno) : "nothing could be written";
    return false;
  }
  return true;
}

class LpSink : public Sink {
 public:
  LpSink(int fd, pid_t pid, int errFd) : fd_(fd), pid_(pid), errFd_(errFd), bound_(LpTimeout()) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~LpSink() override {
    std::string ignored;
    Finish(ignored);
  }

 protected:
  bool DoWrite(std::string_view bytes, std::string& error) override {
    if (!WriteToLp(fd_, bytes, bound_, error)) {
      if (error == LpTimedOutText(bound_)) {
        Stop();  // it takes no input: it is not waited on again
        return false;
      }
      // lp went away (a broken pipe): its end, with its own message, says why.
      std::string ended;
      if (!Finish(ended) && saidByLp_) error = ended;
      else error = "lp: " + error;
      return false;
    }
    return true;
  }
  bool DoClose(std::string& error) override { return Finish(error); }
  // Nothing was written: lp is stopped before it sees the end of its input,
  // which it would take for an empty job (CUPS's lp refuses one with a
  // failure), and its end is not a failure of ours.
  bool DoAbandon(std::string& error) override {
    Stop();
    (void)error;
    return true;
  }

 private:
  // Ends lp at once (SIGTERM, then SIGKILL a second later) and reaps it.
  void Stop() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    std::string ignored;
    Finish(ignored, std::chrono::seconds(1));
  }

  // Closes the pipe and waits for lp, at most the bound after the job's
  // last byte; an lp that takes longer is ended and the job fails.
  bool Finish(std::string& error) { return Finish(error, bound_); }
  bool Finish(std::string& error, std::chrono::milliseconds bound) {
    bool ok = CloseFd(fd_, error);
    if (pid_ > 0) {
      int status = 0;
      const bool ended = WaitForLp(pid_, bound, status);
      pid_ = -1;
      if (!ended) {
        error = LpTimedOutText(bound_);
        ok = false;
      } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // lp's own words say best what went wrong (no such queue, ...).
        const std::string said = FirstLine(errFd_);
        saidByLp_ = !said.empty();
        if (saidByLp_)
          error = said.rfind("lp", 0) == 0 ? said : "lp: " + said;
        else
          error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "lp could not be started"
                                                                  : "lp did not accept the job";
        ok = false;
      }
    }
    std::string ignored;
    CloseFd(errFd_, ignored);
    return ok;
  }

  PipeSignalIgnored pipeSignal_;  // for the whole job
  int fd_;
  pid_t pid_;
  int errFd_;
  std::chrono::milliseconds bound_;
  bool saidByLp_ = false;
};

// A temporary file for lp's messages, already unlinked; -1 when none can be
// made (the messages then go to /dev/null).
int MessageFile() {
  char name[] = "/tmp/corvane-lp-XXXXXX";
  const int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd >= 0) ::unlink(name);
  return fd;
}

}  // namespace

std::unique_ptr<Sink> OpenLpSink(const std::string& queue, std::string* error) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return nullptr;
  }
  // What lp says on its standard error is kept for the failure box.
  const int errFd = MessageFile();
  pid_t pid = -1;
  const int rc = SpawnLp(queue, {"-o", "raw"}, pipeFds[0], errFd, pid);
  ::close(pipeFds[0]);
  if (rc != 0) {
    ::close(pipeFds[1]);
    if (errFd >= 0) ::close(errFd);
    if (error) *error = std::string("lp could not be started: ") + std::strerror(rc);
    return nullptr;
  }
  return std::make_unique<LpSink>(pipeFds[1], pid, errFd);
}

// ---- UTF-8 --------------------------------------------------------------

std::string Cp437TextToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 8);
  AppendCp437TextAsUtf8(out, cp437);
  return out;
}

void AppendCp437TextAsUtf8(std::string& out, std::string_view cp437) {
  // Runs of ASCII go in whole; only the bytes 128-255 are looked up.
  size_t from = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto c = static_cast<uint8_t>(cp437[i]);
    if (c < 128) continue;
    out.append(cp437.substr(from, i - from));
    out += pc::cp437::EncodeUtf8(pc::cp437::ToUnicode(c));
    from = i + 1;
  }
  out.append(cp437.substr(from));
}

bool Utf8Sink::DoWrite(std::string_view bytes, std::string& error) {
  converted_.clear();
  AppendCp437TextAsUtf8(converted_, bytes);
  if (!inner_.Write(converted_)) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool Utf8Sink::DoClose(std::string& error) {
  if (!inner_.Close()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool Utf8Sink::DoFlush(std::string& error) {
  if (!inner_.Flush()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

bool Utf8Sink::DoAbandon(std::string& error) {
  if (!inner_.Abandon()) {
    error = inner_.Error();
    return false;
  }
  return true;
}

}  // namespace output
