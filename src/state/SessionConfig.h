// The configuration start-up builds from the switches and the display; set
// once, read everywhere. The colours and the key click are the console's
// (ui::ConsoleLook), since the toolkit draws with them.
#pragma once

#include <string>

namespace state {

struct SessionConfig {
  int displayMode = 0;        // 0 text only, 1 CGA 640x200, 2 EGA 640x350
  int printerModel = 1;       // 1 standard, 2 the /IBMPRO variant
  bool graphicsPrint = true;  // printouts may include graphics
  std::string printerDevice = "LPT1:";
};

}  // namespace state
