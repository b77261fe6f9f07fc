// Positions shared by the core browse, detail and compare screens. They
// outlive the screens: leaving the browse and coming back shows the same
// layout, mode and (when the caller leaves scanPosition alone) the same page.
// The rules for scanPosition and pageStart are told once, in
// corelist/CoreStepping.h.
#pragma once

namespace state {

struct CoreListState {
  int scanPosition = 0;        // position in coreView to step from; 0 = before the first
  int pageStart = 0;           // first position shown on the browse page
  int detailPosition = 0;      // position shown by the detail screen
  int coreBrowseLayout = 0;    // browse layout 0-3
  bool coreCursorMode = false; // browse moves a bar instead of pages
  int coreCursorRow = 4;       // screen row of the browse bar, 4-23
  int coreCursorPos = 0;       // position last drawn under the bar; the bar's keys act on it
};

}  // namespace state
