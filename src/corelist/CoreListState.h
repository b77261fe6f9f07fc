// Positions shared by the core browse, detail and compare screens.
#pragma once

namespace corelist {

struct CoreListState {
  int scanPosition = 0;        // position in coreView to step from; 0 = before the first
  int pageStart = 0;           // first position shown on the browse page
  int detailPosition = 0;      // position shown by the detail screen
  int coreBrowseLayout = 0;    // browse layout 0-3
  bool coreCursorMode = false; // browse moves a bar instead of pages
};

}  // namespace corelist
