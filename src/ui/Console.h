// What the toolkit works on: the virtual PC, the front-end that shows it and
// brings its keys, the colours and sound the configuration chose, and the
// help file. Menus, prompts, boxes and the help viewer take a Console and
// nothing of the program's own state, so they can be used (and tested) on
// any screen of any program.
#pragma once

#include <filesystem>
#include <functional>

#include "frontends/Frontend.h"
#include "pc/Machine.h"

namespace ui {

// The colour roles and the key click, as start-up sets them from the
// switches and the display.
struct ConsoleLook {
  int fgColor = 2;       // normal text foreground 0-15
  int bgColor = 0;       // normal text background
  int hlColor = 3;       // highlighted text foreground
  bool soundOn = true;   // whether KeyClick sounds
};

struct Console {
  explicit Console(frontends::Frontend& fe) : frontend(fe) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  pc::Machine machine;            // the virtual PC
  frontends::Frontend& frontend;  // how it meets the world
  ConsoleLook look;
  // Where the help file is; asked each time a topic is shown, so it follows
  // the data folder. Unset or missing, the viewer says so.
  std::function<std::filesystem::path()> helpFile;
  bool helpMissing = false;       // the help file was not found at start-up
};

}  // namespace ui
