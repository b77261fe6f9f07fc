// The terminal front-end on a real pseudo-terminal: the child process and
// the helpers the pty suites share (TerminalPtyTest.cpp, TerminalPtyImagesTest.cpp,
// TerminalPtySizeTest.cpp, TerminalPtySignalsTest.cpp).
//
// Each test forks a child whose controlling terminal is a fresh pty with
// TERM=xterm-256color. The child opens the front-end and reports what it
// sees on a pipe; the parent plays the terminal: it reads what the child
// sends to the screen and types bytes for it. Time limits here only keep a
// broken child from hanging the suite; nothing asserts on speed.
#pragma once


#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/ImageProbe.h"
#include "frontends/terminal/TerminalFrontend.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"
#include "pc/Machine.h"
#include "PtyStreams.h"

namespace frontends::terminal::ptytest {

inline constexpr int kLimitMs = 10000;  // a child that takes longer is broken

using testsupport::NowMs;
using testsupport::TerminfoHas;

// Writes a line to the parent.
inline void Report(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

// Writes a marker into the terminal output, between two pieces of drawing.
inline void Mark(const char* marker) {
  ssize_t ignored = write(STDOUT_FILENO, marker, std::strlen(marker));
  (void)ignored;
}

// A key string as the codes of its characters: "0;59", "13".
inline std::string Codes(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (!out.empty()) out += ';';
    out += std::to_string(static_cast<unsigned char>(c));
  }
  return out;
}

// The child process on its pty, seen from the parent.
class PtyChild : public testsupport::PtyStreams {
 public:
  ~PtyChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts `body` in the child; its return value is the child's exit status.
  bool Start(int rows, int cols, std::function<int(int reportFd)> body) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
    std::string slave = ptsname(master_);
    Resize(rows, cols);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      close(master_);
      close(pipeFds[0]);
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(101);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("TMUX");
      unsetenv("KITTY_WINDOW_ID");
      unsetenv("ESCDELAY");
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      _exit(body(pipeFds[1]));
    }
    close(pipeFds[1]);
    report_ = pipeFds[0];
    return true;
  }

  void Resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  void Type(std::string_view bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  // Reads until `needle` appears in the output from `from` on.
  bool WaitForOutput(std::string_view needle, size_t from = 0) {
    long deadline = NowMs() + kLimitMs;
    while (output_.find(needle, from) == std::string::npos) {
      if (!Pump(deadline)) return false;
    }
    return true;
  }

  // Reads until the child has reported `line`.
  bool WaitForReport(const std::string& line) {
    long deadline = NowMs() + kLimitMs;
    while (reported_.find(line + "\n") == std::string::npos) {
      if (!Pump(deadline)) return false;
    }
    return true;
  }

  // Reads everything until the child ends; returns its wait status, or -1
  // when it had to be killed.
  int Finish() {
    long deadline = NowMs() + kLimitMs;
    while (Pump(deadline)) {
    }
    if (exited_ >= 0) return exited_;  // already waited for (WaitUnread)
    int status = 0;
    for (;;) {
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (NowMs() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      usleep(10000);
    }
    pid_ = -1;
    return status;
  }

  // Reads the child's reports, and not its terminal output, until none has
  // come for `quietMs` (or the limit has passed); returns how many lines
  // have come in all.
  size_t ReportsUntilQuiet(int quietMs) {
    long deadline = NowMs() + kLimitMs;
    long quietFrom = NowMs();
    char buf[4096];
    while (NowMs() < deadline && NowMs() - quietFrom < quietMs) {
      pollfd p{report_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const ssize_t got = read(report_, buf, sizeof buf);
      if (got <= 0) break;
      reported_.append(buf, static_cast<size_t>(got));
      quietFrom = NowMs();
    }
    return static_cast<size_t>(std::count(reported_.begin(), reported_.end(), '\n'));
  }

  // Waits for the child to end without reading what it writes to its
  // terminal; returns its wait status, or -1 when it had to be killed.
  // What it wrote can be read afterwards with Finish.
  int WaitUnread() {
    long deadline = NowMs() + kLimitMs;
    int status = 0;
    for (;;) {
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (NowMs() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
      }
      usleep(10000);
    }
    exited_ = status;
    pid_ = -1;
    return status;
  }

  // The terminal modes of the pty (the master reports those of its slave).
  bool Modes(termios* modes) const { return tcgetattr(master_, modes) == 0; }

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

 private:
  pid_t pid_ = -1;
  int exited_ = -1;  // the wait status WaitUnread took
};

class TerminalPtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminfoHas("xterm-256color")) GTEST_SKIP() << "no terminfo entry for xterm-256color";
  }
};

// The output after the last time full-screen mode was left.
inline std::string AfterLeaving(const std::string& output) {
  size_t at = output.rfind("\x1b[?1049l");
  return at == std::string::npos ? std::string() : output.substr(at);
}

inline bool LeftFullScreenAfterEntering(const std::string& output) {
  size_t entered = output.rfind("\x1b[?1049h");
  size_t left = output.rfind("\x1b[?1049l");
  return entered != std::string::npos && left != std::string::npos && left > entered;
}

}  // namespace frontends::terminal::ptytest
