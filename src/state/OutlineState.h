// What the outline screens remember while the program runs.
#pragma once

namespace state {

struct OutlineState {
  // The figure the outline viewer shows (1..figureCount; 0 when there are no
  // figures); the output menu's figure job prints this number.
  int viewerFigure = 1;
  // The figure now drawn in the figure viewport, by the viewer or the core
  // detail screen; 0 when none is. Each sets it to 0 when it opens its
  // screen, and draws only when the figure to show differs from it.
  int lastFigure = 0;
};

}  // namespace state
