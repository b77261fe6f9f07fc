// Dropping the X errors of SDL's late wake-up events (see X11Errors.h).
#include "frontends/window/X11Errors.h"

#if CORVANE_WINDOW_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace frontends::window {

#if CORVANE_WINDOW_X11
namespace {

XErrorHandler gPrevious = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return gPrevious != nullptr ? gPrevious(display, error) : 0;
}

}  // namespace

void DropLateWakeUpErrors() {
  XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) gPrevious = previous;
}
#else
void DropLateWakeUpErrors() {}
#endif

}  // namespace frontends::window
