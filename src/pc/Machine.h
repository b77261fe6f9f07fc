// The virtual PC the program runs on: its text screen, speaker and printer
// ports (the graphics screen joins here when it is built). A front-end
// presents it; nothing in it touches a terminal, a window or a file.
#pragma once

#include "pc/Printer.h"
#include "pc/Speaker.h"
#include "pc/TextScreen.h"

namespace pc {

struct Machine {
  TextScreen text;   // the 80 x 25 text screen
  Speaker speaker;   // tones waiting to be played
  Printer printer;   // LPT1-LPT3
};

}  // namespace pc
