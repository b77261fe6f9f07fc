// Giving the terminal back when the program ends other than by Close: on
// every signal whose default action ends the program (which then ends it by
// that same signal: the shell sees 128 + its number, a crash signal dumps
// its core as it would have), on std::terminate, and when the terminal
// hangs up. The signals are:
//   sent by others:  SIGHUP, SIGINT, SIGQUIT (Ctrl-\), SIGTERM, SIGUSR1,
//                    SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
//                    SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT and the real-time
//                    signals; one that was ignored when the program started
//                    (nohup) stays ignored;
//   crashes:         SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS,
//                    SIGABRT.
// The output sinks ignore SIGPIPE around their own writes, which replaces
// this handler for as long as they write.
//
// Restoring the terminal from a signal handler cannot go through curses: it
// is not async-signal-safe, and a crash may have happened inside it. So the
// shell's terminal modes are recorded before curses changes them, and the
// terminfo strings that leave full-screen mode once curses has loaded them;
// the handlers write those strings and set the modes back with plain system
// calls. The write never waits long on a terminal that takes no output (a
// stopped or frozen one): what it cannot write at once it gives up on after
// a short wait, so a signal always ends the program. Close, in normal
// running, uses endwin().
//
// Opening the terminal is three steps around curses' start:
//   ArmRestore(saved);          the handlers, before curses changes a mode
//   newterm(...);
//   TakeUndo();                 the strings leaving full-screen mode
//   ... cbreak() and the rest of curses' set-up ...
//   TakeTerminal();             flow control off, suspending chained
#pragma once

#include <signal.h>

#include <array>
#include <string_view>

namespace frontends::terminal {

// How every signal was handled before ArmRestore, by signal number.
struct SavedActions {
  std::array<struct sigaction, NSIG> bySignal{};
};

// Before curses takes the terminal: records the shell's terminal modes, and
// into `saved` how every signal the front-end or curses handles was handled;
// installs the ending handlers, which set the modes back (curses, seeing
// handlers in place, installs none of its own for SIGINT and SIGTERM). The
// signals sent by others are held back until TakeUndo, so that none comes
// in while the undo strings are being taken.
void ArmRestore(SavedActions& saved);
// Once newterm has loaded the terminfo entry and before curses has written
// anything: records the strings that leave full-screen mode, and lets the
// held signals in.
void TakeUndo();
// Once curses is set up (cbreak and the rest): turns flow control (IXON)
// off, so that Ctrl-S and Ctrl-Q are keys and nothing stops the output, and
// makes that part of the modes curses comes back to after a suspend.
// Suspending (SIGTSTP) first writes what undoes the terminal's changes that
// curses does not know of (SetStopUndo), then goes on to curses' own
// handler, which leaves full-screen mode and stops the program; continuing
// (SIGCONT) is noted for TakeContinued.
void TakeTerminal();
// For Close, which gives the terminal back itself (endwin puts the shell's
// modes back, flow control with them), or for an Open that failed: the
// handlers go, and every touched signal is handled as in `saved` again.
// After TakeUndo: bytes the handlers write with the strings that leave
// full-screen mode, for a mode of the terminal's the front-end switched on
// itself (the mouse reports).
void AddRestoreBytes(std::string_view bytes);
void DisarmRestore(const SavedActions& saved);

// Async-signal-safe: writes the undo strings and resets the modes, once.
void RestoreForSignal();

// Whether the program has been continued after a stop since the last call.
// curses has then repainted its own picture of the screen, which is blank:
// everything the front-end drew is gone.
bool TakeContinued();

// Sets the bytes that suspending writes before curses leaves full-screen
// mode: what undoes the terminal's changes that curses does not know of (its
// palette). Async-signal-safe to read; set it only while no stop can come
// in between, from the main program.
void SetStopUndo(std::string_view bytes);

// Sets the bytes a signal handler writes to undo an image, before the rest:
// the end of an image string cut off, and what removes the image or its
// mode. Only the first call after Open counts.
void SetImageUndo(std::string_view bytes);

}  // namespace frontends::terminal
