// Positions of the material browse and detail screens. They outlive the
// screens, as the core list's do; the material reset restores them.
#pragma once

namespace state {

struct MaterialListState {
  int browseLayout = 1;          // browse layout 1-3
  bool browseCursorMode = false; // the browse moves a bar instead of pages
  int browseCursorRow = 4;       // screen row of the browse bar
  int browsePageStart = 0;       // first position shown on the browse page
  int browseCursorPos = 0;       // position last drawn under the bar; the bar's keys act on it
};

}  // namespace state
