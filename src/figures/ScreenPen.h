// The graphics screen as an outline pen: what the figure interpreter draws
// lands in the pixels, clipped to the open viewport, in one colour.
#pragma once

#include <functional>
#include <utility>

#include "figures/FigureProgram.h"
#include "pc/GraphicsScreen.h"

namespace figures {

class ScreenPen : public OutlinePen {
 public:
  // Draws on `screen` in `colour`; `pause` is what instruction 200 does
  // (nothing when it is empty).
  ScreenPen(pc::GraphicsScreen& screen, int colour, std::function<void()> pause = {})
      : screen_(screen), colour_(colour), pause_(std::move(pause)) {}

  pc::Point Position() const override { return screen_.PenPosition(); }
  void MoveTo(pc::Point to) override { screen_.MoveTo(to.x, to.y); }
  void StyledLineTo(pc::Point to, uint16_t style) override { screen_.LineTo(to.x, to.y, colour_, style); }
  void Circle(int r) override {
    const pc::Point c = screen_.PenPosition();
    screen_.Circle(c.x, c.y, r, colour_);
  }
  void Arc(int r, double start, double end) override {
    const pc::Point c = screen_.PenPosition();
    screen_.Arc(c.x, c.y, r, start, end, colour_);
  }
  void Pause() override {
    if (pause_) pause_();
  }

 private:
  pc::GraphicsScreen& screen_;
  int colour_;
  std::function<void()> pause_;
};

}  // namespace figures
