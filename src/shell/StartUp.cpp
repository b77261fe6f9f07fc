// Start-up. The order of the steps matters: the display detection and the
// figure step both write displayMode, so graphics end up available only when
// a graphics display was found (or forced by /EGA or /CGA) and the figure
// file exists and /NGT is absent.
#include "shell/StartUp.h"

#include <string>

#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialSelection.h"
#include "db/CodeFile.h"
#include "db/Database.h"
#include "db/Status.h"
#include "outlines/DrawOutline.h"
#include "state/App.h"
#include "state/Resets.h"
#include "text/Text.h"
#include "ui/Furniture.h"

namespace shell {

namespace {

void ShowDisclaimer(App& app) {
  static constexpr struct {
    int row;
    const char* text;
  } kLines[] = {
      {5, "Data used by this program is the property of the indicated vendor"},
      {6, "who retains all rights; data is subject to change without notice."},
      {8, "This program and database does not warrant or guarantee the suit-"},
      {9, "ability of any given core, material, or vendor for any given"},
      {10, "application.  In all cases, the user is responsible for verifying"},
      {11, "the suitability of a core in an application."},
      {13, "The information in this database is believed to be correct and the"},
      {14, "program is believed to display this information properly. Norvik"},
      {15, "Labs will correct errors in material or core specifications"},
      {16, "when found; but will not be liable for consequential damages from"},
      {17, "use of this database or data within."},
  };
  pc::TextScreen& s = app.machine.text;
  s.SetColor(7, 0);
  s.Clear();
  s.ShowCursor(false);
  for (const auto& l : kLines) ui::PrintAt(app, l.row, 7, l.text);
  ui::AnyKeyPrompt(app, 25);
  s.Clear();
}

void PrintLine(App& app, std::string_view text) {
  app.machine.text.Print(text);
  app.machine.text.LineBreak();
}

bool Missing(const App& app, const char* name) { return db::FileExists(app.db.dir, name) != 0; }

// The one character after a colour switch, read as a decimal digit.
int SwitchDigit(std::string_view line, std::string_view sw, int current) {
  size_t at = line.find(sw);
  if (at == std::string_view::npos) return current;
  size_t next = at + sw.size();
  if (next < line.size() && line[next] >= '0' && line[next] <= '9') return line[next] - '0';
  return 0;
}

// Material files: without them the materials menu refuses later.
void OpenMaterials(App& app) {
  if (db::OpenMaterialFiles(app.db)) return;
  pc::TextScreen& s = app.machine.text;
  s.Print("Material Files Not Found");
  ui::AnyKeyPrompt(app, 1);
  s.Locate(2, 1);
  s.ShowCursor(false);
}

// The core files, which the program cannot do without; false, with what is
// wrong on the screen, when they cannot be used. Every missing one is
// reported before the program ends.
bool OpenCores(App& app) {
  static constexpr struct {
    std::string_view name;
    const char* message;
  } kNotFound[] = {{db::kCore1, "File Core.db1 Not Found"},
                   {db::kCore2, "File Core.db2 Not Found"},
                   {db::kCore3, "File Core.db3 Not Found"},
                   {db::kIndex, "File Index.db Not Found"}};
  using Fault = db::CoreFilesCheck::Fault;
  const db::CoreFilesCheck check = db::OpenCoreFiles(app.db);
  switch (check.fault) {
    case Fault::kNone:
      return true;
    case Fault::kMissing:
      for (const auto& f : kNotFound)
        for (std::string_view name : check.missing)
          if (name == f.name) PrintLine(app, f.message);
      return false;
    case Fault::kCore1Damaged:
      PrintLine(app, "File Core.db1 Found Damaged");
      return false;
    case Fault::kCore2Damaged:
      PrintLine(app, "File Core.db2 Found Damaged");
      return false;
    case Fault::kNoTrailer:
      app.machine.text.Print("Data file does not match expected format.");
      return false;
  }
  return false;
}

// The code tables: the database's own codes.db when it has one, else the
// built-in tables. A codes.db that cannot be used ends the program like a
// damaged core file, with what is wrong with it on the next line; the
// records would otherwise be named by the wrong tables.
bool LoadCodes(App& app) {
  const std::string problem = db::LoadDatabaseCodeTables(app.db);
  if (problem.empty()) return true;
  PrintLine(app, "File Codes.db Found Damaged");
  PrintLine(app, "(" + problem + ")");
  return false;
}

// The display the front-end reports, before the switches may force another.
void DetectDisplay(App& app) {
  switch (app.frontend.Caps().adapter) {
    case frontends::Adapter::kEga: app.config.displayMode = 2; break;
    case frontends::Adapter::kCga: app.config.displayMode = 1; break;
    case frontends::Adapter::kMono: app.config.displayMode = 0; break;
  }
}

// The figure directory, or text only: with /NGT or without FIGURES.db1.
// /EGA and /CGA force a graphics display only when the figures are there.
void LoadFigures(App& app, std::string_view line) {
  db::Database& d = app.db;
  d.figureCount = 0;
  d.figureDirectory.clear();
  if (HasSwitch(line, "/NGT")) {
    app.config.displayMode = 0;
  } else if (Missing(app, db::kFigures)) {
    app.machine.text.Clear();
    app.machine.text.Print("File Figures.db1 Not Found");
    ui::AnyKeyPrompt(app, 2);
    app.config.displayMode = 0;
  } else {
    if (HasSwitch(line, "/EGA")) app.config.displayMode = 2;
    if (HasSwitch(line, "/CGA")) app.config.displayMode = 1;
    db::LoadFigureDirectory(d, app.config.displayMode);
  }
}

// The menus at their first entries and fresh selections of every material
// and core.
void ResetSession(App& app) {
  app.mainMenuPos = 1;
  app.materials.materialMenuPick = 1;
  app.graphs.graphPick = 1;
  app.cores.coreMenuPick = 1;
  app.cores.dimensionPick = 1;
  app.cores.miscPick = 1;
  app.cores.coreView.Reset(0);  // a fresh list: no tags carried over
  state::ResetMaterialSelection(app);
  state::ResetCoreSelection(app);
}

}  // namespace

bool HasSwitch(std::string_view line, std::string_view sw) {
  return line.find(sw) != std::string_view::npos;
}

void ApplySwitches(App& app, std::string_view line) {
  ui::ConsoleLook& look = app.look;
  if (HasSwitch(line, "/BW")) {
    look.bgColor = 0, look.fgColor = 7, look.hlColor = 15;
  } else {
    look.bgColor = 0, look.fgColor = 2, look.hlColor = 3;
  }
  look.bgColor = SwitchDigit(line, "/BG=", look.bgColor);
  look.fgColor = SwitchDigit(line, "/FG=", look.fgColor);
  look.hlColor = SwitchDigit(line, "/HL=", look.hlColor);
  look.soundOn = !HasSwitch(line, "/Q");
  state::SessionConfig& c = app.config;
  c.printerModel = HasSwitch(line, "/IBMPRO") ? 2 : 1;
  c.graphicsPrint = !HasSwitch(line, "/NGP");
  c.printerDevice = "LPT1:";
  if (HasSwitch(line, "/LPT")) {
    if (HasSwitch(line, "/LPT2")) c.printerDevice = "LPT2:";
    if (HasSwitch(line, "/LPT3")) c.printerDevice = "LPT3:";
  }
}

bool StartUp(App& app, std::string_view commandLine) {
  // The output menu prints a core's outline through the outline screens,
  // which sit above it.
  app.output.drawOutline = outlines::PrintOutline;

  ShowDisclaimer(app);
  app.helpMissing = Missing(app, db::kHelp);
  OpenMaterials(app);
  if (!OpenCores(app)) return false;
  if (!LoadCodes(app)) return false;

  const std::string line = text::UpperCase(commandLine);
  DetectDisplay(app);
  ApplySwitches(app, line);
  LoadFigures(app, line);
  ResetSession(app);

  ui::SetNormal(app);
  app.machine.text.Clear();
  return true;
}

}  // namespace shell
