// The main menu: the program's only top-level loop.
#pragma once

namespace state { struct App; }

namespace shell {

using state::App;

// Draws the menu, runs the function picked, and draws the menu again when it
// returns, until F10 or "F10 - Quit" ends the program (screen cleared, light
// grey on black).
void MainMenu(App& app);

// Start-up, then the main menu. Returns the exit status: 0 after Quit, 1 when
// start-up ended the program (app.endedFromStartUp is then set). A front-end
// that the user closes (frontends::QuitRequested, from any screen, start-up
// included) ends it as Quit does: the text screen cleared in light grey on
// black, status 0.
int Run(App& app, const char* commandLine);

}  // namespace shell
