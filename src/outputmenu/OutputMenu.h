// The output menu: the one way onto paper or into a text file. The caller
// sets app.output.outputScope (and, for the graphics scopes, what is shown)
// and the colours its boxes should have; the menu asks for the format and
// the destination, opens the printer or the file, confirms long jobs, runs
// the job record by record with the formats, lets the user stop it with any
// key, and closes the destination on every way out. Its boxes stay on the
// screen; the caller redraws.
//
//   menu (the list and material scopes) --other key--> ErrorBuzz
//     | choice
//     v
//   printer ready? / file name, overwrite or append --refused--> return
//     | (scope 0: all or one record)
//     v
//   confirmation (more than 21) --not Y--> close
//     v
//   progress box; per record: key waiting? -> TerminatePrompt --Y--> stop
//     v                                                (closing codes still written)
//   close --write or close failed--> the failure box
#pragma once

#include "output/Formats.h"

namespace state { struct App; }

namespace outputmenu {

void OutputMenu(state::App& app);

// Asks whether to stop the running job: the waiting keys are discarded,
// "Terminate Print/File(Y/N)" is shown and a key read. "Y" sets outputScope
// to kStopped and answers true; any other key shows the progress box again.
bool TerminatePrompt(state::App& app);

// Whether the port named by printerDevice cannot take output, from its
// destination's status (which the model's printer port then shows).
bool PrinterNotReady(state::App& app);

}  // namespace outputmenu
