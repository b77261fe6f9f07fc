// The virtual PC the program runs on: its text screen and speaker (the
// graphics screen and printer ports join here as they are built). A front-end
// presents it; nothing in it touches a terminal, a window or a file.
#pragma once

#include "pc/Speaker.h"
#include "pc/TextScreen.h"

namespace pc {

struct Machine {
  TextScreen text;   // the 80 x 25 text screen
  Speaker speaker;   // tones waiting to be played
};

}  // namespace pc
