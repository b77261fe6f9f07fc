// The whole program's state in one place: the console it draws on (the
// machine, the front-end that shows it, the colours), the configuration, the
// open database, the catalogue's selections and each screen's own state.
// Screens are free functions taking App&; there are no hidden globals, so
// every test can build a fresh App on its own database.
//
// This folder holds state only: it includes the layers below the screens
// (the toolkit, the catalogue, the output formats, the database) and no
// screen folder.
#pragma once

#include "catalogue/CoreSelection.h"
#include "catalogue/MaterialSelection.h"
#include "db/Database.h"
#include "state/CoreListState.h"
#include "state/GraphState.h"
#include "state/MaterialListState.h"
#include "state/OutlineState.h"
#include "state/OutputState.h"
#include "state/SessionConfig.h"
#include "ui/Console.h"

namespace state {

// Which of the main menu's two sections runs: the materials or the cores.
// The material detail screen, which both show, acts on it.
enum class Section { kNone, kMaterials, kCores };

struct App : ui::Console {
  explicit App(frontends::Frontend& fe) : ui::Console(fe) {
    helpFile = [this] { return db::DataPath(db, db::kHelp); };
  }

  SessionConfig config;             // set by start-up
  db::Database db;                  // open files, tables, record buffers
  catalogue::MaterialSelection materials;
  MaterialListState materialList;
  catalogue::CoreSelection cores;
  CoreListState coreList;
  GraphState graphs;
  OutlineState outlines;  // the figure viewer's and detail's figures
  OutputState output;     // the output menu and the printer ports

  int mainMenuPos = 1;  // highlighted main menu entry
  Section activeSection = Section::kNone;  // the section the main menu started last
  bool endedFromStartUp = false;  // start-up ended the program with messages on screen
};

}  // namespace state
