// Scripted runs of the program's screens for scenario tests.
#include "AppHarness.h"

#include <stdexcept>

#include "outlines/DrawOutline.h"
#include "pc/Keyboard.h"
#include "shell/StartUp.h"

namespace testsupport {

AppHarness::AppHarness() { NewApp(); }

state::App& AppHarness::NewApp() {
  app_ = std::make_unique<state::App>(fe);
  app_->db.dir = fx.Dir();
  app_->output.drawOutline = outlines::PrintOutline;  // as start-up connects it
  return *app_;
}

state::App& AppHarness::App() { return *app_; }

void AppHarness::Keys(const std::vector<std::string>& names) {
  std::string script;
  for (const auto& n : names) script += n + "\n";
  std::string error;
  auto tokens = frontends::headless::ParseScript(script, &error);
  if (!error.empty()) throw std::runtime_error("bad key name in test: " + error);
  fe.Queue(tokens);
}

void AppHarness::Flush() {
  // Tones the screen sounded after its last wait are still in the machine.
  for (const pc::Tone& t : app_->machine.speaker.Take()) fe.Tone(t);
}

bool AppHarness::Run(const std::function<void(state::App&)>& screen) {
  bool returned = true;
  try {
    screen(*app_);
  } catch (const frontends::headless::ScriptEnded&) {
    returned = false;
  }
  Flush();
  return returned;
}

bool AppHarness::StartUp(const std::string& commandLine) {
  NewApp();
  Keys({"Space"});  // the disclaimer's pause
  bool ok = false;
  Run([&](state::App& app) { ok = shell::StartUp(app, commandLine); });
  return ok;
}

std::string AppHarness::Text(int row, int col, int len) const {
  return app_->machine.text.TextAt(row, col, len);
}

std::string AppHarness::Row(int row) const { return app_->machine.text.RowText(row); }

const pc::Cell& AppHarness::Cell(int row, int col) const { return app_->machine.text.At(row, col); }

int AppHarness::Buzzes() const {
  int n = 0;
  for (const auto& t : fe.Tones())
    if (t.hz == 200 && t.ticks == 1) ++n;
  return n;
}

int AppHarness::Clicks() const {
  int n = 0;
  for (const auto& t : fe.Tones())
    if (t.hz == 2000) ++n;
  return n;
}

void WriteSimpleDatabase(FixtureDb& fx, int cores) {
  for (int r = 1; r <= cores; ++r)
    fx.AddCore(CoreBuilder("P" + std::to_string(r)).Material(11, 0, 3).Form(6).Ae(100 * r).Figure(1));
  fx.AddFigure("", "");
  fx.contents.dbDateText = "Test DB";
  fx.contents.dbRevisionText = "Rev T";
  fx.Write();
  fx.WriteMinimalHelp();
}

}  // namespace testsupport
