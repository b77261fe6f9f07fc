// What the terminal front-end writes to a real pseudo-terminal for one key
// of the core browse, and the least any terminal could be sent for the same
// change. Shared by the benchmark (bench/TerminalBytesBench.cpp), which
// reports the figures, and the test (TerminalBytesTest.cpp), which holds
// them within bounds.
//
// The keys: one PgDn in layout 0 (page mode), and one Down in cursor mode
// (F3), which moves the bar by one row.
//
// A session forks a child on a fresh pty (TERM=xterm-256color, 80 x 25) that
// runs start-up and the browse on the given database through the terminal
// front-end; the parent plays a terminal that answers none of the start-up
// questions. Each time the program waits for a key, after its drawing has
// gone out, the child writes a marker (kWaitMarker) to the terminal and a
// line to a pipe. The pty keeps the order of what is written to it, so the
// bytes between two markers are exactly what one key drew, however the
// reads cut them and however slow the machine is.
//
// The least a terminal needs (LeastBytes) comes from the same keys run
// in-process through the headless front-end: the frames before and after
// the key (character, colours, blink).
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corelist/CoreList.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "frontends/terminal/CursesApi.h"
#include "frontends/terminal/Palette.h"
#include "frontends/terminal/TerminalFrontend.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"
#include "PtyStreams.h"
#include "state/App.h"
#include "shell/StartUp.h"

namespace terminalbytes {

// The cores of the generated database the sessions run on: far more than
// one page, enough to page on.
inline constexpr int kCores = 2000;
inline constexpr int kLimitMs = 15000;  // a child that takes longer is broken
// Written by the child to the terminal before each wait for a key. An
// application program command: a real terminal would drop it.
inline constexpr std::string_view kWaitMarker = "\x1b_corvane-wait\x1b\\";

// The keys the parent types, in order. The child waits once before each
// (the disclaimer, then the browse) and once more before F10 ends it.
enum Step { kSpace, kPageDown, kCursorMode, kBarDown, kLeave, kStepCount };

using testsupport::NowMs;
using testsupport::TerminfoHas;

inline int CellsChanged(const pc::TextScreen& a, const pc::TextScreen& b) {
  int n = 0;
  for (int r = 1; r <= pc::TextScreen::kRows; ++r)
    for (int c = 1; c <= pc::TextScreen::kCols; ++c)
      if (!(a.At(r, c) == b.At(r, c))) ++n;
  return n;
}

// ---- The least a terminal needs ----
//
// The change from one screen to the next, written as tersely as ECMA-48
// allows, on the 256-colour terminal the child runs in: for each changed
// cell in reading order, a cursor move where it does not follow the cell
// printed before it, a colour change where its colours or blink differ from
// those in force, and its glyph in UTF-8. The move is the shortest of CUP
// (ESC [ r ; c H, the defaults left out), CHA (ESC [ c G) and CUF (ESC [ n C)
// along the row, VPA (ESC [ r d) down the column; the colour change is one
// SGR with only the parameters that change ("3x" or "9x", "4x", "5" or
// "25"). The first changed cell gets a move and its full colours, as
// nothing is known before it; at the end, a move to the cursor and a change
// of its visibility where the screen shows it. A writer may come in under
// this figure by printing unchanged cells over again where that is shorter
// than a move.

inline std::string Csi(int n, char final) {
  return "\x1b[" + (n > 1 ? std::to_string(n) : std::string()) + final;
}

inline size_t LeastMove(bool known, int fromRow, int fromCol, int row, int col) {
  // Rows and columns from 0 here, from 1 in the sequences.
  std::string cup = col == 0 ? Csi(row + 1, 'H')
                             : "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  size_t best = cup.size();
  if (known && fromRow == row) {
    best = std::min(best, Csi(col + 1, 'G').size());
    if (col > fromCol) best = std::min(best, Csi(col - fromCol, 'C').size());
  }
  if (known && fromCol == col) best = std::min(best, Csi(row + 1, 'd').size());
  return best;
}

struct LeastPen {
  int fg = -1, bg = -1;
  bool blink = false;
};

inline size_t LeastColours(const LeastPen* now, const LeastPen& want) {
  std::vector<std::string> params;
  auto colour = [](int base, int c) { return std::to_string(c < 8 ? base + c : base + 60 + c - 8); };
  if (now == nullptr || now->fg != want.fg) params.push_back(colour(30, want.fg));
  if (now == nullptr || now->bg != want.bg) params.push_back(colour(40, want.bg));
  if (now == nullptr ? want.blink : now->blink != want.blink) params.push_back(want.blink ? "5" : "25");
  if (params.empty()) return 0;
  size_t n = 3 + params.size() - 1;  // ESC [ ... m and the separators
  for (const std::string& p : params) n += p.size();
  return n;
}

inline size_t LeastBytes(const pc::TextScreen& before, const pc::TextScreen& after) {
  const int cols = pc::TextScreen::kCols;
  size_t total = 0;
  bool known = false;
  int row = 0, col = 0;
  bool havePen = false;
  LeastPen pen;
  for (int r = 0; r < pc::TextScreen::kRows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const pc::Cell& cell = after.At(r + 1, c + 1);
      if (cell == before.At(r + 1, c + 1)) continue;
      if (!known || row != r || col != c) total += LeastMove(known, row, col, r, c);
      frontends::terminal::CursesPen p = frontends::terminal::PenFor(cell.fg, cell.bg, 256);
      LeastPen want{p.fg, p.bg, cell.blink};
      total += LeastColours(havePen ? &pen : nullptr, want);
      havePen = true;
      pen = want;
      total += pc::cp437::EncodeUtf8(pc::cp437::ToUnicode(cell.ch)).size();
      known = c + 1 < cols;
      row = r;
      col = c + 1;
    }
  }
  if (after.CursorVisible()) {
    const int r = after.CursorRow() - 1, c = after.CursorCol() - 1;
    if (!known || row != r || col != c) total += LeastMove(known, row, col, r, c);
  }
  if (after.CursorVisible() != before.CursorVisible()) total += 6;  // ESC [ ? 25 h / l
  return total;
}

// The screens at each wait of the same session, run headless: [0] the
// disclaimer, [1] the browse, [2] after PgDn, [3] after F3, [4] after Down.
struct Expected {
  int waits = 0;
  int pageDownCells = -1;  // -1: the run did not reach the browse
  int barDownCells = -1;
  size_t pageDownLeast = 0;
  size_t barDownLeast = 0;

  int Cells(Step step) const { return step == kPageDown ? pageDownCells : barDownCells; }
  size_t Least(Step step) const { return step == kPageDown ? pageDownLeast : barDownLeast; }
};

inline Expected HeadlessExpected(const std::filesystem::path& dataDir) {
  Expected e;
  frontends::headless::HeadlessFrontend fe;
  std::vector<pc::TextScreen> frames;
  fe.OnWait([&frames](const pc::TextScreen& s) { frames.push_back(s); });
  fe.Type({" ", pc::keys::kPgDn, pc::keys::kF3, pc::keys::kDown});
  state::App app(fe);
  app.db.dir = dataDir;
  try {
    if (shell::StartUp(app, "")) {
      app.coreList.scanPosition = 0;
      corelist::OpenCoreBrowse(app);
    }
  } catch (const frontends::headless::ScriptEnded&) {
    // The keys ran out at the browse, after the Down.
  }
  e.waits = static_cast<int>(frames.size());
  if (frames.size() == kStepCount) {
    e.pageDownCells = CellsChanged(frames[kPageDown], frames[kCursorMode]);
    e.barDownCells = CellsChanged(frames[kBarDown], frames[kLeave]);
    e.pageDownLeast = LeastBytes(frames[kPageDown], frames[kCursorMode]);
    e.barDownLeast = LeastBytes(frames[kBarDown], frames[kLeave]);
  }
  return e;
}

// ---- The child: the program on the pty ----

inline void Report(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

inline std::string Hex(const char* s) {
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "-";
  std::string out;
  char buf[4];
  for (const char* p = s; *p != '\0'; ++p) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(*p));
    out += buf;
  }
  return out.empty() ? "-" : out;
}

// The terminal front-end, marking each wait for a key in the terminal's
// output and on the pipe. By then Present has written what it drew.
class WaitReporter final : public frontends::Frontend {
 public:
  WaitReporter(frontends::Frontend& inner, int fd) : inner_(inner), fd_(fd) {}
  void Present(const pc::Machine& machine) override { inner_.Present(machine); }
  std::string NextKey() override {
    ssize_t ignored = write(STDOUT_FILENO, kWaitMarker.data(), kWaitMarker.size());
    (void)ignored;
    Report(fd_, "WAIT");
    return inner_.NextKey();
  }
  bool KeyReady() override { return inner_.KeyReady(); }
  void Tone(const pc::Tone& tone) override { inner_.Tone(tone); }
  frontends::Capabilities Caps() const override { return inner_.Caps(); }

 private:
  frontends::Frontend& inner_;
  int fd_;
};

[[noreturn]] inline void RunChild(const std::filesystem::path& dataDir, int reportFd) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("TMUX");
  unsetenv("KITTY_WINDOW_ID");
  unsetenv("ESCDELAY");
  std::string error;
  auto term = frontends::terminal::TerminalFrontend::Open(&error);
  if (!term) {
    Report(reportFd, "FAILED " + error);
    _exit(1);
  }
  // The keys as this terminal sends them, from its terminfo entry (the
  // cursor keys in keypad mode, which the front-end turns on).
  Report(reportFd, "KEYS " + Hex(tigetstr(const_cast<char*>("knp"))) + " " +
                       Hex(tigetstr(const_cast<char*>("kf3"))) + " " +
                       Hex(tigetstr(const_cast<char*>("kcud1"))) + " " +
                       Hex(tigetstr(const_cast<char*>("kf10"))));
  WaitReporter fe(*term, reportFd);
  state::App app(fe);
  app.db.dir = dataDir;
  if (shell::StartUp(app, "")) {
    app.coreList.scanPosition = 0;
    corelist::OpenCoreBrowse(app);
  }
  term->Close(false);
  _exit(0);
}

// ---- The parent: the terminal ----

inline std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

class PtySession : public testsupport::PtyStreams {
 public:
  PtySession() = default;
  ~PtySession() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Start(const std::filesystem::path& dataDir, std::string* error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return Fail(error, "pipe failed");
    winsize ws{};
    ws.ws_row = pc::TextScreen::kRows;
    ws.ws_col = pc::TextScreen::kCols;
    // Whatever the parent has buffered must not come out of the child.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
      close(pipeFds[0]);
      close(pipeFds[1]);
      return Fail(error, "forkpty failed");
    }
    if (pid_ == 0) {
      close(pipeFds[0]);
      RunChild(dataDir, pipeFds[1]);
    }
    close(pipeFds[1]);
    report_ = pipeFds[0];
    return true;
  }

  void Type(std::string_view bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  // Reads until the child has reported `count` lines in all.
  bool WaitForLines(size_t count) {
    long deadline = NowMs() + kLimitMs;
    while (static_cast<size_t>(std::count(reported_.begin(), reported_.end(), '\n')) < count)
      if (!Pump(deadline)) return false;
    return true;
  }

  // Reads until the terminal output holds `count` wait markers; returns
  // where the last of them starts, or npos when they did not all come.
  size_t WaitForMarkers(size_t count) {
    long deadline = NowMs() + kLimitMs;
    for (;;) {
      size_t at = std::string::npos, seen = 0;
      for (size_t from = 0; seen < count; from = at + kWaitMarker.size(), ++seen) {
        at = output_.find(kWaitMarker, from);
        if (at == std::string::npos) break;
      }
      if (seen == count) return at;
      if (!Pump(deadline)) return std::string::npos;
    }
  }

  // Line `n` (from 0) of what the child reported.
  std::string ReportLine(size_t n) const {
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
      at = reported_.find('\n', at);
      if (at == std::string::npos) return {};
      ++at;
    }
    size_t end = reported_.find('\n', at);
    return end == std::string::npos ? std::string() : reported_.substr(at, end - at);
  }

  bool Finish() {
    long deadline = NowMs() + kLimitMs;
    while (Pump(deadline)) {
    }
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (NowMs() > deadline) return false;
      usleep(10000);
    }
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  static bool Fail(std::string* error, const char* message) {
    *error = message;
    return false;
  }

  pid_t pid_ = -1;
};

struct Measured {
  std::string bytes;              // what the key made the child write
  double seconds = 0;             // from the key to the next wait
  double firstScreenSeconds = 0;  // from the fork to the first screen's wait
};

// Terminal output taken apart into attribute sequences, other control
// (cursor moves and modes) and printed characters.
struct Breakdown {
  size_t sgrBytes = 0;
  size_t glyphs = 0;
};

inline Breakdown TakeApart(std::string_view out) {
  Breakdown b;
  size_t i = 0;
  while (i < out.size()) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
      size_t end = i + 2;
      while (end < out.size() && static_cast<unsigned char>(out[end]) >= 0x20 &&
             static_cast<unsigned char>(out[end]) <= 0x3f)
        ++end;
      if (end >= out.size()) break;
      const char final = out[end];
      if (final == 'm') b.sgrBytes += end + 1 - i;
      // "rep": the character before, repeated n more times.
      if (final == 'b') {
        const std::string count(out.substr(i + 2, end - i - 2));
        b.glyphs += static_cast<size_t>(std::max(0, std::atoi(count.c_str())));
      }
      i = end + 1;
    } else if (c == 0x1b && i + 2 < out.size() && (out[i + 1] == '(' || out[i + 1] == ')')) {
      b.sgrBytes += 3;  // character set choice, part of sgr0
      i += 3;
    } else if (c == 0x1b) {
      i += 2;  // a two-byte escape (keypad mode, cursor save)
    } else {
      if (c >= 0x20 && (c < 0x80 || c >= 0xc0)) ++b.glyphs;  // not a UTF-8 continuation
      ++i;
    }
  }
  return b;
}

// One session on the database in `dataDir`; fills `out` with the bytes of
// `measuredStep` (kPageDown or kBarDown). Returns false with a message in
// *error.
inline bool RunSession(const std::filesystem::path& dataDir, Step measuredStep, Measured* out,
                       std::string* error) {
  PtySession pty;
  auto forked = std::chrono::steady_clock::now();
  if (!pty.Start(dataDir, error)) return false;
  // Line 0: the keys; then a wait line for each wait.
  if (!pty.WaitForLines(1) || pty.ReportLine(0).rfind("KEYS ", 0) != 0) {
    *error = "the child did not open the terminal: " + pty.ReportLine(0);
    return false;
  }
  // This terminal answers nothing: the first screen must not wait for it.
  if (!pty.WaitForLines(2)) {
    *error = "no first screen";
    return false;
  }
  out->firstScreenSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - forked).count();
  std::vector<std::string> hex;
  {
    std::string line = pty.ReportLine(0).substr(5);
    size_t at = 0;
    while (at <= line.size()) {
      size_t space = line.find(' ', at);
      if (space == std::string::npos) space = line.size();
      hex.push_back(line.substr(at, space - at));
      at = space + 1;
    }
  }
  if (hex.size() != 4 || std::find(hex.begin(), hex.end(), "-") != hex.end()) {
    *error = "terminfo lacks knp, kf3, kcud1 or kf10";
    return false;
  }
  const std::string keys[kStepCount] = {" ", Unhex(hex[0]), Unhex(hex[1]), Unhex(hex[2]),
                                        Unhex(hex[3])};
  for (int step = kSpace; step < kStepCount; ++step) {
    // The wait before key `step` is the program's wait number step + 1.
    const size_t waiting = pty.WaitForMarkers(static_cast<size_t>(step) + 1);
    if (waiting == std::string::npos) {
      *error = "the child did not wait for key " + std::to_string(step);
      return false;
    }
    const size_t from = waiting + kWaitMarker.size();
    auto typed = std::chrono::steady_clock::now();
    pty.Type(keys[step]);
    if (step == measuredStep) {
      const size_t next = pty.WaitForMarkers(static_cast<size_t>(step) + 2);
      if (next == std::string::npos) {
        *error = "no wait after the measured key";
        return false;
      }
      out->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
      out->bytes = pty.Output().substr(from, next - from);
    }
  }
  if (!pty.Finish()) {
    *error = "the child did not end cleanly";
    return false;
  }
  return true;
}

}  // namespace terminalbytes
