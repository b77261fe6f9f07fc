// The main menu and its dispatch.
#include "shell/MainMenu.h"

#include <string>

#include "cores/CoreSelectionMenu.h"
#include "materials/MaterialsMenu.h"
#include "outlines/OutlineViewer.h"
#include "pc/Keyboard.h"
#include "shell/StartUp.h"
#include "state/App.h"
#include "stats/StatisticsScreen.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Menus.h"

namespace shell {

namespace {

namespace keys = pc::keys;

// The publisher's lines under the menu.
constexpr const char* kPublisherAddress = "Magnetic Component Catalogues";
constexpr const char* kInstallationLabel = "Sample";
constexpr const char* kPublisherNotice = "Vendor data changes without notice: check the data sheet.";

void DrawMainMenu(App& app) {
  pc::TextScreen& s = app.machine.text;
  ui::SetNormal(app);
  ui::TitleLine(app);
  s.Locate(2, 68);
  s.Print("Main Menu");
  ui::PrintAt(app, 18, 36, "Norvik Labs");
  ui::PrintAt(app, 19, 28, kPublisherAddress);
  ui::PrintAt(app, 20, 38, "Rev 1.1");
  ui::PrintAt(app, 22, 38, kInstallationLabel);
  s.ShowCursor(false);
  ui::PrintAt(app, 25, 14, kPublisherNotice);
}

enum class Function { kHelp, kMaterials, kCores, kAlternate, kOutlines, kVendors, kStatistics, kQuit, kNone };

Function ForPosition(int pos) {
  static constexpr Function kByPos[] = {Function::kHelp,     Function::kMaterials, Function::kCores,
                                        Function::kAlternate, Function::kOutlines, Function::kVendors,
                                        Function::kStatistics, Function::kQuit};
  return pos >= 1 && pos <= 8 ? kByPos[pos - 1] : Function::kNone;
}

// The screen the program leaves behind as it quits.
void LeaveScreen(App& app) {
  app.machine.text.SetColor(7, 0);
  app.machine.text.Clear();
}

// Runs one function; false when it is Quit.
bool Start(App& app, Function f) {
  switch (f) {
    case Function::kHelp: ui::HelpViewer(app, 0); break;
    case Function::kAlternate: ui::HelpViewer(app, 14); break;
    case Function::kVendors: ui::HelpViewer(app, 21); break;
    case Function::kCores:
      app.activeSection = state::Section::kCores;
      cores::CoreSelectionMenu(app);
      break;
    case Function::kMaterials:
      app.activeSection = state::Section::kMaterials;
      materials::MaterialsMenu(app);
      break;
    case Function::kStatistics: stats::StatisticsScreen(app); break;
    case Function::kOutlines: outlines::OutlineViewer(app); break;
    case Function::kNone: break;
    case Function::kQuit: return false;
  }
  return true;
}

}  // namespace

void MainMenu(App& app) {
  const std::vector<std::string> entries = {"F1 - General Help", "F2 - Search & View Materials", "F3 - Search & View Cores",
       "F4 - Find Alternate Source", "F5 - Show Core Outlines", "F6 - Display Vendor Info",
       "F9 - Statistics", "F10 - Quit"};
  const std::string hotKeys = {'\x3B', '\x3D', '\x3F', '\x40', '\x43', '\x44'};

  for (;;) {
    DrawMainMenu(app);
    std::string key = ui::PopupMenu(app, app.look.fgColor, app.look.bgColor, {7, 27, 8, 29}, app.mainMenuPos, entries, "", hotKeys);
    Function f = Function::kNone;
    if (key == keys::kF1) f = Function::kHelp;
    else if (key == keys::kF4) f = Function::kAlternate;
    else if (key == keys::kF5) f = Function::kOutlines;
    else if (key == keys::kF6) f = Function::kVendors;
    else if (key == keys::kF9) f = Function::kStatistics;
    else if (key == keys::kF2) app.mainMenuPos = 2, f = Function::kMaterials;
    else if (key == keys::kF3) app.mainMenuPos = 3, f = Function::kCores;
    else if (key == keys::kF10) f = Function::kQuit;
    else if (key == keys::kEnter) f = ForPosition(app.mainMenuPos);
    if (!Start(app, f)) break;
  }

  LeaveScreen(app);
}

int Run(App& app, const char* commandLine) {
  try {
    if (!StartUp(app, commandLine ? commandLine : "")) {
      app.endedFromStartUp = true;
      return 1;
    }
    MainMenu(app);
  } catch (const frontends::QuitRequested&) {
    // The user closed the front-end (its window): the program quits from
    // the screen it was on, as F10 quits from the main menu.
    if (app.machine.InGraphics()) app.machine.SetMode(pc::VideoMode::Text);
    LeaveScreen(app);
  }
  return 0;
}

}  // namespace shell
