// The window front-end: the virtual PC in a window of its own, through SDL2,
// with the PC's look.
//
// The display: the text screen in the PC's 8 x 16 bitmap font, the graphics
// screens at their own resolution (the 640 x 200 screen's rows doubled),
// blinking characters and the cursor blinking (WindowFrame.h). Every
// screen fills the same 4:3 picture, the PC monitor's shape, as large as
// fits the window, centred on black; resizing the window rescales it. The
// window opens at 4:3, as large as fits the desktop comfortably.
//
// Keys: SDL key-down and text events become PC key strings (WindowKeys.h).
// The mouse: a left-button press on the picture is a click on the text cell
// under it (frontends::ClickKey; the cells divide the 4:3 picture evenly in
// every mode), and the wheel gives Up and Down, one a notch.
//
// Tones: square waves of the tone's frequency and length (SquareWave.h),
// queued on the default sound device and played while the program goes on.
// Without a sound device (none there, or SDL cannot open one) the window
// runs silently. The program decides which tones sound (the key click only
// when sound is on); the front-end plays every tone it is given.
//
// Closing the window (or the session's quit request, and SIGINT or SIGTERM,
// which SDL turns into one) ends the program by its quit path: from then on
// NextKey throws frontends::QuitRequested, and KeyReady is true so that a
// job polling the keyboard comes to NextKey.
//
// Capabilities: the window is an EGA display.
#pragma once

#include <memory>
#include <string>

#include "frontends/Frontend.h"

namespace frontends::window {

class WindowFrontend final : public Frontend {
 public:
  // Opens the window (and the sound device, when there is one). Returns
  // nullptr and a message in *error when no window can be opened: no
  // display, or only SDL's invisible video drivers (offscreen, dummy) and
  // SDL_VIDEODRIVER does not ask for one of them.
  static std::unique_ptr<WindowFrontend> Open(std::string* error);
  ~WindowFrontend() override;

  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  void Present(const pc::Machine& machine) override;
  // Blocks until a key comes, keeping the window drawn (blinks, resizes)
  // meanwhile. Throws QuitRequested once the window has been closed.
  std::string NextKey() override;
  bool KeyReady() override;
  void Tone(const pc::Tone& tone) override;
  Capabilities Caps() const override;

  // Lets the tones still queued finish (for at most a second), then closes
  // the window and the sound device; calling it again does nothing. After
  // Close, Present and Tone do nothing and NextKey throws QuitRequested.
  void Close();

 private:
  struct State;
  explicit WindowFrontend(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace frontends::window
