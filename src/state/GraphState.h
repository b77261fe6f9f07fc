// The graph screens' state that outlives them: the curve the chooser's menu
// opens on. Start-up leaves it at 1.
#pragma once

namespace state {

struct GraphState {
  int graphPick = 1;  // the chosen curve, 1-10; the graph screen's Tab keys move it
};

}  // namespace state
