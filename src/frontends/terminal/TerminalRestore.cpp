// Giving the terminal back from signal handlers (see TerminalRestore.h).
#include "frontends/terminal/TerminalRestore.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "frontends/terminal/CursesApi.h"
#include "frontends/terminal/TerminfoCodes.h"

namespace frontends::terminal {

namespace {

// What a handler needs to give the terminal back, filled in by Open.
struct SignalRestore {
  int fd = -1;              // the terminal (standard output)
  termios shellModes{};     // the modes before curses took over
  bool haveModes = false;
  char undo[512]{};         // terminfo strings leaving full-screen mode
  size_t undoLength = 0;
  // Written before `undo` once an image has gone out: the end of an image
  // string cut off, and what removes the image or its mode.
  char imageUndo[64]{};
  volatile sig_atomic_t imageUndoLength = 0;
  // Written when the program is suspended (SetStopUndo).
  char stopUndo[64]{};
  volatile sig_atomic_t stopUndoLength = 0;
};

SignalRestore gRestore;
volatile sig_atomic_t gRestoreArmed = 0;  // set while curses holds the terminal
std::terminate_handler gPreviousTerminate = nullptr;
struct sigaction gCursesStop {};  // curses' SIGTSTP handling, which OnStop goes on to
volatile sig_atomic_t gContinued = 0;
bool gHolding = false;  // the signals sent by others are held (ArmRestore to TakeUndo)
sigset_t gMaskBefore;   // ... and the signal mask before that

// The signals sent by others whose default action ends the program, besides
// the real-time ones.
constexpr int kEndSignals[] = {
    SIGHUP, SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
    SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The signals of a crash: their handlers replace any, whatever was there.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
// Handled by curses or by the front-end's stop handling.
constexpr int kStopSignals[] = {SIGTSTP, SIGWINCH, SIGCONT};

// A terminal that takes no output is waited for this often, this long.
constexpr int kWriteWaits = 4;
constexpr int kWriteWaitMs = 50;

bool IsEndSignal(int sig) {
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return true;
  return std::find(std::begin(kEndSignals), std::end(kEndSignals), sig) != std::end(kEndSignals);
}

// Every signal whose handling Open changes, itself or through curses.
template <typename F>
void ForEachTouched(F f) {
  for (int sig : kEndSignals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
  for (int sig : kCrashSignals) f(sig);
  for (int sig : kStopSignals) f(sig);
}

// The signals sent by others (ArmRestore holds them back).
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// Installed with SA_RESETHAND | SA_NODEFER: the default action is back in
// place and not blocked, so raising the signal again ends the program the way
// the signal would have (exit status 128 + signal, or a core dump). Every
// other ending signal waits meanwhile, and so does SIGTTOU, which would
// otherwise stop a program in the background at its tcsetattr.
void OnSignal(int sig) {
  RestoreForSignal();
  raise(sig);
}

void OnStop(int sig) {
  const int savedErrno = errno;
  if (gRestoreArmed && gRestore.stopUndoLength > 0) {
    ssize_t ignored = write(gRestore.fd, gRestore.stopUndo, static_cast<size_t>(gRestore.stopUndoLength));
    (void)ignored;
  }
  if (gCursesStop.sa_handler != SIG_DFL && gCursesStop.sa_handler != SIG_IGN) {
    gCursesStop.sa_handler(sig);
  } else if (gCursesStop.sa_handler == SIG_DFL) {
    // Without curses' handler: stop as the signal's default would.
    raise(SIGSTOP);
  }
  // Back from the stop (or from none, where the stop was refused): curses
  // has repainted its blank picture, so the screen is drawn again either way.
  gContinued = 1;
  errno = savedErrno;
}

void OnContinue(int) { gContinued = 1; }

void OnTerminate() {
  RestoreForSignal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

// Appends one terminfo string to the undo bytes, without padding ("$<5>").
void AppendUndo(const char* capability) {
  const char* s = tigetstr(const_cast<char*>(capability));
  if (s == reinterpret_cast<const char*>(-1)) return;
  for (char c : WithoutPadding(s))
    if (gRestore.undoLength < sizeof gRestore.undo) gRestore.undo[gRestore.undoLength++] = c;
}

// Async-signal-safe: writes what the terminal takes of `bytes` without
// blocking, waiting a little for room now and then; what a stopped terminal
// has not taken after that is dropped. The terminal's file status flags,
// which the shell shares, are left as they were.
void WriteBounded(int fd, const char* bytes, size_t length) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int waits = 0;
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || waits++ == kWriteWaits) break;
    pollfd room{fd, POLLOUT, 0};
    poll(&room, 1, kWriteWaitMs);
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

void LetSignalsIn() {
  if (!gHolding) return;
  gHolding = false;
  sigprocmask(SIG_SETMASK, &gMaskBefore, nullptr);
}

}  // namespace

void ArmRestore(SavedActions& saved) {
  gRestore = SignalRestore{};
  gRestore.fd = STDOUT_FILENO;
  gRestore.haveModes = tcgetattr(STDOUT_FILENO, &gRestore.shellModes) == 0;
  ForEachTouched([&saved](int sig) { sigaction(sig, nullptr, &saved.bySignal[static_cast<size_t>(sig)]); });

  const sigset_t ends = EndSignalSet();
  sigprocmask(SIG_BLOCK, &ends, &gMaskBefore);
  gHolding = true;
  gRestoreArmed = 1;  // the modes only, until TakeUndo
  auto install = [&ends](int sig) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_mask = ends;
    sigdelset(&action.sa_mask, sig);
    sigaddset(&action.sa_mask, SIGTTOU);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(sig, &action, nullptr);
  };
  ForEachTouched([&](int sig) {
    const bool end = IsEndSignal(sig);
    const bool crash = std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) != std::end(kCrashSignals);
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (end && saved.bySignal[static_cast<size_t>(sig)].sa_handler == SIG_IGN) return;
    if (end || crash) install(sig);
  });
  gPreviousTerminate = std::set_terminate(OnTerminate);
}

void TakeUndo() {
  AppendUndo("sgr0");
  AppendUndo("op");
  AppendUndo("cnorm");
  AppendUndo("rmkx");
  AppendUndo("rmcup");
  LetSignalsIn();
}

void TakeTerminal() {
  termios modes{};
  if (tcgetattr(gRestore.fd, &modes) == 0 && (modes.c_iflag & IXON) != 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(gRestore.fd, TCSANOW, &modes);
    def_prog_mode();  // what curses comes back to after a suspend
  }
  // curses put its own handler in place when it started; suspending runs
  // ours and then that one.
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &stop, &gCursesStop);
  if (gCursesStop.sa_handler == SIG_IGN) sigaction(SIGTSTP, &gCursesStop, nullptr);
  struct sigaction resume {};
  resume.sa_handler = OnContinue;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, nullptr);
  gContinued = 0;
}

void AddRestoreBytes(std::string_view bytes) {
  for (char c : bytes)
    if (gRestore.undoLength < sizeof gRestore.undo) gRestore.undo[gRestore.undoLength++] = c;
}

void DisarmRestore(const SavedActions& saved) {
  gRestoreArmed = 0;
  ForEachTouched([&saved](int sig) { sigaction(sig, &saved.bySignal[static_cast<size_t>(sig)], nullptr); });
  LetSignalsIn();
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
}

void RestoreForSignal() {
  if (!gRestoreArmed) return;
  gRestoreArmed = 0;
  // Output a Ctrl-S stopped before flow control was off goes on again.
  tcflow(gRestore.fd, TCOON);
  if (gRestore.imageUndoLength > 0)
    WriteBounded(gRestore.fd, gRestore.imageUndo, static_cast<size_t>(gRestore.imageUndoLength));
  if (gRestore.undoLength > 0) WriteBounded(gRestore.fd, gRestore.undo, gRestore.undoLength);
  if (gRestore.haveModes) tcsetattr(gRestore.fd, TCSANOW, &gRestore.shellModes);
}

bool TakeContinued() {
  if (!gContinued) return false;
  gContinued = 0;
  return true;
}

void SetStopUndo(std::string_view bytes) {
  gRestore.stopUndoLength = 0;
  size_t n = std::min(bytes.size(), sizeof gRestore.stopUndo);
  std::memcpy(gRestore.stopUndo, bytes.data(), n);
  gRestore.stopUndoLength = static_cast<sig_atomic_t>(n);
}

void SetImageUndo(std::string_view bytes) {
  if (gRestore.imageUndoLength > 0) return;
  size_t n = std::min(bytes.size(), sizeof gRestore.imageUndo);
  std::memcpy(gRestore.imageUndo, bytes.data(), n);
  gRestore.imageUndoLength = static_cast<sig_atomic_t>(n);
}

}  // namespace frontends::terminal
