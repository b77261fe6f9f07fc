// The output menu's file name and its failure box: the name typed in its
// box, checked and opened (overwrite or append asked), and the box that says
// why a job could not be written.
#pragma once

#include <memory>
#include <string>

#include "output/Sink.h"
#include "state/App.h"

namespace outputmenu {

// A job that could not finish writing: said in a box, with the system's
// reason (on a second line when it is longer than one), and a pause; the
// destination is already closed.
void FailureBox(state::App& app, bool file, const std::string& why);

// Step 3 for the file choices: the name, then overwrite or append. nullptr
// when refused or cancelled (nothing created), or when the file cannot be
// opened (said in the failure box). Whether the file exists is asked as for
// the data files: only an ordinary file counts, and its name is matched
// without regard to case, so the question and the job are about the file
// found. A folder of that name is refused with the failure box, before
// anything is asked or opened.
std::unique_ptr<output::Sink> OpenOutputFile(state::App& app);

}  // namespace outputmenu
