// Runs real screens of the program on a fixture database with scripted keys.
//
//   AppHarness h;                 // an empty fixture database in h.fx
//   h.fx.AddCore(...); h.fx.Write();
//   h.Keys({"F3", "Esc"});        // names as the headless script knows them
//   h.Run([&](state::App& app) { shell::MainMenu(app); });
//   EXPECT_EQ(h.Text(2, 68, 9), "Main Menu");
//
// A run ends when the screen returns or when the keys run out; the screen
// and the tones are then read back as the program left them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"

namespace testsupport {

class AppHarness {
 public:
  AppHarness();

  // A fresh App on the fixture directory (replacing any earlier one).
  state::App& NewApp();
  state::App& App();

  // Queues keys by their script names ("F1", "Enter", "a", "\"text\"").
  void Keys(const std::vector<std::string>& names);
  void Key(const std::string& name) { Keys({name}); }

  // Runs `screen` until it returns (true) or the keys run out (false).
  bool Run(const std::function<void(state::App&)>& screen);

  // Start-up with the command line, on a fresh App, using up no keys but the
  // disclaimer's; returns StartUp's answer.
  bool StartUp(const std::string& commandLine = "");

  // What the screen shows now (CP437 bytes).
  std::string Text(int row, int col, int len) const;
  std::string Row(int row) const;
  const pc::Cell& Cell(int row, int col) const;
  // Tones sounded so far; Buzzes counts the ErrorBuzz tones.
  const std::vector<pc::Tone>& Tones() const { return fe.Tones(); }
  int Buzzes() const;
  int Clicks() const;

  FixtureDb fx;
  frontends::headless::HeadlessFrontend fe;

 private:
  void Flush();
  std::unique_ptr<state::App> app_;
};

// A fixture with `cores` simple cores (record r has part number "P<r>"),
// a help file, and written to disk.
void WriteSimpleDatabase(FixtureDb& fx, int cores);

}  // namespace testsupport
