// Start-up: the disclaimer, the data-file checks, the switches and the
// display, the figure directory and the code tables.
#pragma once

#include <string_view>

namespace state { struct App; }

namespace shell {

using state::App;

// Runs once. Returns false when a missing or damaged core file ends the
// program; its message is then left on the screen. `commandLine` is the
// program's switches as one string ("/BW /Q", any case).
bool StartUp(App& app, std::string_view commandLine);

// The switches applied to the configuration (steps that read the command
// line); exposed for tests. `figuresPresent` says whether FIGURES.db1 exists.
void ApplySwitches(App& app, std::string_view upperCommandLine);

// Whether a switch occurs in the upper-cased command line.
bool HasSwitch(std::string_view upperCommandLine, std::string_view sw);

}  // namespace shell
