// The core list screens as one unit: the browse, the detail screen and the
// compare view hand control to one another, and whoever opened the first of
// them gets control back when the user leaves the last.
//
//   from      key                  to
//   browse    F4, R, shift-F4      detail
//   browse    F6                   compare
//   detail    F3                   browse
//   detail    F6                   compare
//   compare   F3                   browse
//   compare   F4, R, shift-F4      detail
//
// Each screen function draws, reads keys and returns the screen that takes
// over next, or kLeave on Esc or F10 (and the detail screen after its last
// selected core was dropped). RunCoreList loops until kLeave, so the screens
// never nest and the caller redraws itself once at the end.
#pragma once

#include <cstdint>

namespace state { struct App; }

namespace corelist {

enum class CoreListScreen { kBrowse, kDetail, kCompare, kLeave };

// Shows `first`, then whichever screen each one hands over to, until one is
// left. Returns in the text colours.
void RunCoreList(state::App& app, CoreListScreen first);

// Entry points of the core selection menu. The caller sets the position the
// screen starts from: scanPosition (0 for the top) before the browse or the
// compare view, detailPosition (1..coreCount) before the detail screen.
inline void OpenCoreBrowse(state::App& app) { RunCoreList(app, CoreListScreen::kBrowse); }
inline void OpenCoreDetail(state::App& app) { RunCoreList(app, CoreListScreen::kDetail); }
inline void OpenCoreCompare(state::App& app) { RunCoreList(app, CoreListScreen::kCompare); }

// The screens themselves (CoreBrowse.cpp, CoreDetail.cpp, CoreCompare.cpp).
CoreListScreen CoreBrowse(state::App& app);
CoreListScreen CoreDetail(state::App& app);
CoreListScreen CoreCompare(state::App& app);

// ---- pieces the browse and the compare view share ----------------------

// PgUp, Up and End of the compare view: pageStart goes back `count` selected
// cores (PrevSelected once per core), then RestartPage, so the next page draw
// starts there. (The browse pages through catalogue::Pager.)
void StepPageBack(state::App& app, int count);

// F4 or "R": asks for a record number. True with detailPosition set to it;
// a refused number sounds ErrorBuzz and answers false. The caller hands over
// to the detail screen or redraws.
bool AskDetailPosition(state::App& app);

// F5 or "D" without a bar: asks for a record number and drops the core at
// that position; a refused number sounds ErrorBuzz and drops nothing.
void DropByNumber(state::App& app);

// Shift-F4: the first selected core at or after the page start. True with
// detailPosition (and scanPosition) on it; when none is left, ErrorBuzz,
// RestartPage and false, so the caller draws the same page again.
bool DetailOfPageStart(state::App& app);

// "J" or "F" in the browse and the compare view: asks for a record number;
// the page then starts at the first selected position at or after it. A
// refused number buzzes and keeps the page. The caller redraws.
void JumpToRecord(state::App& app);

// F8 or "S" in the browse and the compare view: above the sort limit the
// limit box, after which the same page is drawn again; otherwise the core
// sort, after which the list is shown from its top. The caller redraws.
void SortFromList(state::App& app);

// Shows the material detail screen of every material whose code equals the
// core's material code (vendor, type, name index). With no material file
// (materialCount 0) it sounds ErrorBuzz and does nothing else.
void CrossReferenceToMaterial(state::App& app, uint8_t vendor, uint8_t type, uint8_t nameIndex);

// Row 1 of the browse and the compare view: the selected count (CountText),
// " Records Selected ", a bar of 45 characters 177, the number of pages of
// `perPage` cores at column 69 and "Pages" at 74, in the colours fg on bg,
// over all 80 columns.
void RecordsSelectedLine(state::App& app, int perPage, int fg, int bg);

}  // namespace corelist
