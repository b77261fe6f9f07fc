// Shows one topic of the help file, page by page.
#pragma once

#include <string>

namespace ui { struct Console; }

namespace ui {

// Topic 0 is the text before the first line that is exactly "#"; topic n the
// text after the n-th such line. A line starting with "!" ends a page: the
// viewer shows "More..." and waits for a key. The file is read from its start
// each time. Leaves the screen showing the topic; the caller redraws.
// Answers the key that closed the help ("Any Key to Continue...").
std::string HelpViewer(Console& app, int topic);

}  // namespace ui
