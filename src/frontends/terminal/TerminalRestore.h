// Giving the terminal back when the program ends other than by Close: on
// SIGINT, SIGTERM and SIGHUP (which then end the program by the same
// signal), on the crash signals SIGSEGV, SIGABRT, SIGBUS and SIGFPE (which
// then take their default action), on std::terminate, and when the
// terminal hangs up.
//
// Restoring the terminal from a signal handler cannot go through curses: it
// is not async-signal-safe, and a crash may have happened inside it. So Open
// records the shell's terminal modes before curses changes them, and the
// terminfo strings that leave full-screen mode once curses has loaded them;
// the handlers write those strings and set the modes back with plain system
// calls. Close, in normal running, uses endwin().
#pragma once

#include <signal.h>

#include <array>
#include <string_view>

namespace frontends::terminal {

// Every signal whose handling Open changes, itself or through curses (which
// installs its own SIGTSTP and SIGWINCH handlers); Close puts them all back.
inline constexpr std::array<int, 10> kTouchedSignals{SIGINT, SIGTERM, SIGHUP,  SIGSEGV,  SIGABRT,
                                                     SIGBUS, SIGFPE,  SIGTSTP, SIGWINCH, SIGCONT};
// How each of them was handled before Open, in that order.
using SavedActions = std::array<struct sigaction, kTouchedSignals.size()>;

// Before curses takes the terminal: records the shell's terminal modes, and
// how every touched signal is handled into `saved`.
void SaveShellState(SavedActions& saved);
// Once curses has loaded the terminfo entry: records the strings that leave
// full-screen mode and installs the handlers (an end signal that `saved`
// shows ignored, as under nohup, stays ignored). Suspending (SIGTSTP) first
// writes what undoes the terminal's changes that curses does not know of
// (SetStopUndo), then goes on to curses' own handler, which leaves
// full-screen mode and stops the program; continuing (SIGCONT) is noted for
// TakeContinued.
void ArmRestore(const SavedActions& saved);
// After ArmRestore: bytes the handlers write with the strings that leave
// full-screen mode, for a mode of the terminal's the front-end switched on
// itself (the mouse reports).
void AddRestoreBytes(std::string_view bytes);
// For Close, which gives the terminal back itself: the handlers go, and
// every touched signal is handled as in `saved` again.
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
