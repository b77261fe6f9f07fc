// The outline viewer's screen and key table; see OutlineViewer.h.
#include "outlines/OutlineViewer.h"

#include <cmath>
#include <string>

#include "db/Database.h"
#include "outlines/DrawOutline.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace outlines {
using state::OutlineState;

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 20;
// The figure number typed at the "Record Number: " prompt stays within the
// columns that are blanked after it (17-23).
constexpr int kEntryLength = 7;

// The graphics screen with the title and the key line; the figure is drawn
// by the loop.
void DrawScreen(state::App& app) {
  OutlineState& st = app.outlines;
  const int mode = app.config.displayMode;
  st.lastFigure = 0;
  if (mode == 1) ui::SetColor(app, 15, 0);
  else ui::SetColor(app, app.look.fgColor, 0);
  OpenFigureScreen(app);
  ui::PrintAt(app, 1, 1, text::FormatMask("Core Outline #### of #### ", st.viewerFigure, app.db.figureCount));
  if (mode == 2) ui::SetColor(app, app.look.hlColor, 0);
  ui::PrintAt(app, 25, 1,
              std::string("\x18, \x19") + ", Pg-up, Pg-dn; R to view a figure, P to PRINT; F1 HELP  F10 or ESC to exit");
  app.machine.text.ShowCursor(false);
}

// Entry steps: help, then the screen at figure 1. False on a text-only
// display. `printAtOnce` is set when the help was closed with P: the
// viewer's own key, typed as soon as the viewer was asked for (F5, P) and
// taken by the help's "Any Key", still prints the figure.
bool Enter(state::App& app, bool& printAtOnce) {
  OutlineState& st = app.outlines;
  st.viewerFigure = app.db.figureCount > 0 ? 1 : 0;
  st.lastFigure = 0;
  printAtOnce = false;
  if (!app.helpMissing) printAtOnce = ui::HelpViewer(app, kHelpTopic) == "P";
  const int mode = app.config.displayMode;
  if (mode != 1 && mode != 2) return false;
  DrawScreen(app);
  return true;
}

// P: the figure shown and a copy of its drawing to the printer or a file.
// The job's boxes were drawn over the screen, so it is drawn again, figure
// included; keys typed meanwhile are not taken as the viewer's.
void PrintFigure(state::App& app) {
  state::OutputState& out = app.output;
  out.outputScope = state::OutputScope::kFigure;
  out.figureShown = app.outlines.viewerFigure;
  out.graphicsPixels = app.outlines.viewerFigure > 0 ? FigurePixels(app) : output::PixelSource{};
  outputmenu::OutputMenu(app);
  out.graphicsPixels = {};
  ui::FlushKeys(app);
  DrawScreen(app);
}

void Leave(state::App& app) {
  app.machine.SetMode(pc::VideoMode::Text);
  ui::SetNormal(app);
  app.machine.text.Clear();
}

// F4 or R: a figure number typed at row 5; one outside 1..figureCount is
// ignored without a tone.
void AskFigure(state::App& app) {
  app.machine.text.Locate(5, 1);
  const float n = ui::NumberEntry(app, "Record Number: ", true, false, kEntryLength);
  ui::PrintAt(app, 5, 1, std::string(23, ' '));
  app.machine.text.ShowCursor(false);
  if (n >= 1 && n <= app.db.figureCount) app.outlines.viewerFigure = static_cast<int>(std::lround(n));
}

}  // namespace

void OutlineViewer(state::App& app) {
  OutlineState& st = app.outlines;
  bool printAtOnce = false;
  if (!Enter(app, printAtOnce)) return;
  for (;;) {
    ui::PrintAt(app, 1, 14, text::FormatMask("####", st.viewerFigure));
    if (st.viewerFigure != st.lastFigure) {
      st.lastFigure = st.viewerFigure;
      DrawOutline(app, db::ReadFigure(app.db, st.viewerFigure));
    }
    const std::string key = printAtOnce ? std::string("P") : ui::GetKey(app);
    printAtOnce = false;
    if (key == keys::kUp || key == keys::kPgUp) {
      if (st.viewerFigure > 1) --st.viewerFigure;
      else ui::ErrorBuzz(app);
    } else if (key == keys::kDown || key == keys::kPgDn || key == keys::kEnter || key == keys::kSpace) {
      if (st.viewerFigure < app.db.figureCount) ++st.viewerFigure;
      else ui::ErrorBuzz(app);
    } else if (key == keys::kF4 || key == "R") {
      AskFigure(app);
    } else if (key == "P") {
      PrintFigure(app);
    } else if (key == keys::kF1) {
      app.machine.SetMode(pc::VideoMode::Text);
      if (!Enter(app, printAtOnce)) return;
    } else if (key == keys::kEscape || key == keys::kF10) {
      Leave(app);
      return;
    } else {
      ui::ErrorBuzz(app);
    }
    if (app.config.displayMode == 2) ui::SetColor(app, app.look.fgColor, 0);
  }
}

}  // namespace outlines
