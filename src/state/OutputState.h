// The output menu's state and settings, kept for the whole run.
#pragma once

#include <filesystem>
#include <functional>

#include "output/Destinations.h"
#include "output/ScreenCopy.h"

namespace state {

struct App;

// What the output menu prints. The first four offer the menu's entries; the
// figure and the graph go straight to a screen copy.
enum class OutputScope {
  kCoreList,           // the selected cores, or one of them by its record number
  kOneMaterial,        // one material
  kOneCore,            // the core at detailPosition
  kSelectedMaterials,  // every selected material
  kFigure,             // the outline figure shown
  kGraph,              // the graph shown
  kStopped,            // set when the user stopped a job
};

struct OutputState {
  // ---- set by the caller before each call of OutputMenu ---------------
  OutputScope outputScope = OutputScope::kCoreList;
  int figureShown = 0;     // the outline viewer's figure (kFigure)
  int materialRecord = 0;  // kOneMaterial: the material record shown when it
                           // is not in the view; 0: the one at currentMaterial
  // The graphics shown (kFigure: the figure viewport; kGraph: the screen),
  // for the screen copy. Without pixels there is nothing to copy and a
  // graphics job is not started.
  output::PixelSource graphicsPixels;
  // Draws `figure` in the figure viewport of the graphics screen of the
  // display mode, calls `copy` with the viewport's pixels, and returns to
  // the text screen: the outline after each core of "DETAIL, graphics".
  // Unset, no outline is printed.
  std::function<void(state::App&, int figure, const std::function<void(const output::PixelSource&)>& copy)>
      drawOutline;

  // ---- kept between calls ---------------------------------------------
  int outputMenuPick = 1;  // the menu entry last chosen, 1-7
  int dumpRows = 88;       // pixel rows a graphics job copies

  // ---- settings -------------------------------------------------------
  output::PrinterSettings printers;           // LPT1-LPT3 destinations
  std::filesystem::path fileBase;     // relative output file names are taken from
                                      // here; empty: the current directory
  bool filesInCp437 = false;           // output files in code page 437, not UTF-8
  output::DeviceStatusSource deviceStatus;    // readiness of printer devices; unset: the
                                      // Linux parallel-port driver
};

}  // namespace state
