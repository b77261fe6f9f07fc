// The configuration start-up builds from the switches and the display; set
// once, read everywhere.
#pragma once

#include <string>

namespace shell {

struct SessionConfig {
  int displayMode = 0;        // 0 text only, 1 CGA 640x200, 2 EGA 640x350
  int fgColor = 2;            // normal text foreground 0-15
  int bgColor = 0;            // normal text background
  int hlColor = 3;            // highlighted text foreground
  bool soundOn = true;        // whether KeyClick sounds
  int printerModel = 1;       // 1 standard, 2 the /IBMPRO variant
  bool graphicsPrint = true;  // printouts may include graphics
  std::string printerDevice = "LPT1:";
  bool helpMissing = false;   // corvane.hlp was not found at start-up
};

}  // namespace shell
