// Giving the terminal back from signal handlers (see TerminalRestore.h).
#include "frontends/terminal/TerminalRestore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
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

constexpr std::array<int, 3> kEndSignals{SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 4> kCrashSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE};

// Installed with SA_RESETHAND | SA_NODEFER: the default action is back in
// place and not blocked, so raising the signal again ends the program the way
// the signal would have (exit status 128 + signal, or a core dump).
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

}  // namespace

void SaveShellState(SavedActions& saved) {
  gRestore = SignalRestore{};
  gRestore.fd = STDOUT_FILENO;
  gRestore.haveModes = tcgetattr(STDOUT_FILENO, &gRestore.shellModes) == 0;
  for (size_t i = 0; i < kTouchedSignals.size(); ++i)
    sigaction(kTouchedSignals[i], nullptr, &saved[i]);
}

void ArmRestore(const SavedActions& saved) {
  AppendUndo("sgr0");
  AppendUndo("op");
  AppendUndo("cnorm");
  AppendUndo("rmkx");
  AppendUndo("rmcup");
  gRestoreArmed = 1;

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < kTouchedSignals.size(); ++i) {
    int sig = kTouchedSignals[i];
    bool end = std::find(kEndSignals.begin(), kEndSignals.end(), sig) != kEndSignals.end();
    bool crash = std::find(kCrashSignals.begin(), kCrashSignals.end(), sig) != kCrashSignals.end();
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (end && saved[i].sa_handler == SIG_IGN) continue;
    if (end || crash) sigaction(sig, &action, nullptr);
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
  gPreviousTerminate = std::set_terminate(OnTerminate);
}

void AddRestoreBytes(std::string_view bytes) {
  for (char c : bytes)
    if (gRestore.undoLength < sizeof gRestore.undo) gRestore.undo[gRestore.undoLength++] = c;
}

void DisarmRestore(const SavedActions& saved) {
  gRestoreArmed = 0;
  for (size_t i = 0; i < kTouchedSignals.size(); ++i)
    sigaction(kTouchedSignals[i], &saved[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
}

void RestoreForSignal() {
  if (!gRestoreArmed) return;
  gRestoreArmed = 0;
  if (gRestore.imageUndoLength > 0) {
    ssize_t ignored = write(gRestore.fd, gRestore.imageUndo, static_cast<size_t>(gRestore.imageUndoLength));
    (void)ignored;
  }
  if (gRestore.undoLength > 0) {
    ssize_t ignored = write(gRestore.fd, gRestore.undo, gRestore.undoLength);
    (void)ignored;
  }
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
