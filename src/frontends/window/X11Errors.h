// The X server's errors that SDL's own use of X brings about and that are
// no fault: dropped instead of ending the program.
#pragma once

namespace frontends::window {

// SDL wakes its wait for events by sending an event to the window over a
// second connection to the X server. When the program ends right after an
// event (a key, the window's close button), the window is destroyed on the
// first connection, and the server may take that before the wake-up event:
// it answers BadWindow, which Xlib's handler turns into an exit with
// status 1. A wake-up event has nothing left to wake then, so a BadWindow
// error of a SendEvent request is dropped; every other error goes on to
// the handler that was in place (SDL's). Call once SDL has opened its X
// display; without X in the build, does nothing.
void DropLateWakeUpErrors();

}  // namespace frontends::window
