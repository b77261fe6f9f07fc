// The window's mouse: SDL's button and wheel events, pushed into its event
// queue on SDL's invisible dummy display, as the keys NextKey hands out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/window/WindowFrame.h"
#include "frontends/window/WindowFrontend.h"
#include "pc/Keyboard.h"

namespace frontends::window {
namespace {

class WindowMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    window_ = WindowFrontend::Open(&error);
    if (!window_) GTEST_SKIP() << "no window on SDL's dummy display: " << error;
    window_->Present(pc::Machine());
    SDL_Window* w = SDL_GetWindowFromID(1);
    if (w == nullptr) GTEST_SKIP() << "the window has no id 1";
    SDL_GetWindowSize(w, &width_, &height_);
    windowId_ = SDL_GetWindowID(w);
  }
  void TearDown() override {
    if (window_) window_->Close();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
  }

  void Press(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId_;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void Wheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId_;
    e.wheel.y = y;
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
  }
  // The keys the pushed events gave, ended by a pushed "q".
  std::vector<std::string> KeysUntilQ() {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId_;
    SDL_strlcpy(e.text.text, "q", sizeof e.text.text);
    SDL_PushEvent(&e);
    std::vector<std::string> keys;
    for (std::string k = window_->NextKey(); k != "q"; k = window_->NextKey()) keys.push_back(k);
    return keys;
  }

  std::unique_ptr<WindowFrontend> window_;
  int width_ = 0, height_ = 0;
  Uint32 windowId_ = 0;
};

// A left press on the picture is a click on its cell, through the 4:3
// placement; its release, the other buttons and the black around the
// picture give nothing; the wheel gives Up and Down a notch, the other way
// round when it is flipped.
TEST_F(WindowMouseTest, ButtonsAndTheWheelBecomeClicksAndCursorKeys) {
  const Placement p = FitFrame(width_, height_);
  ASSERT_GT(p.width, 0);
  // The centre of cell (row, col) in window coordinates.
  auto centre = [&](int row, int col) {
    return SDL_Point{p.x + (2 * col - 1) * p.width / 160, p.y + (2 * row - 1) * p.height / 50};
  };
  const SDL_Point first = centre(1, 1), third = centre(3, 40), last = centre(25, 80);
  Press(first.x, first.y);
  Press(first.x, first.y, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
  Press(third.x, third.y, SDL_BUTTON_RIGHT);
  Press(third.x, third.y);
  Press(last.x, last.y);
  if (p.x > 0) Press(p.x - 1, p.y + 10);  // the black beside a wide window
  if (p.y > 0) Press(p.x + 10, p.y - 1);  // or above a tall one
  Wheel(1);
  Wheel(-2);
  Wheel(1, SDL_MOUSEWHEEL_FLIPPED);
  EXPECT_EQ(KeysUntilQ(), (std::vector<std::string>{ClickKey(1, 1), ClickKey(3, 40), ClickKey(25, 80),
                                                    pc::keys::kUp, pc::keys::kDown, pc::keys::kDown,
                                                    pc::keys::kDown}));
}

}  // namespace
}  // namespace frontends::window
