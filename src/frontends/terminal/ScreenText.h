// Plain text the terminal front-end shows outside the PC screen: the screen
// left behind on the normal terminal after the program ends, and the notice
// on a terminal too small for 80 x 25.
#pragma once

#include <string>
#include <vector>

#include "pc/TextScreen.h"

namespace frontends::terminal {

// The screen's rows as UTF-8 lines, top row first, each ending in "\n".
// Blanks at the end of a row (CP437 32, 0 and 255, which all show blank) are
// dropped, and so are the empty rows at the bottom; empty rows above text
// stay, so the text keeps its place. A blank screen gives "".
std::string ReprintText(const pc::TextScreen& screen);

// The notice for a terminal of `width` x `height` cells: the size it needs,
// the size it has, and, with `windowOffered`, the window as the other way to
// run. Word-wrapped into lines of at most `width` characters: lines break
// between words, and a size ("80 x 25;") counts as one word. Only a word
// longer than a line is cut.
std::vector<std::string> TooSmallLines(int width, int height, bool windowOffered = false);

}  // namespace frontends::terminal
