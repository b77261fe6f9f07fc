// Stepping through the core view list: the rules the browse, the detail
// screen, the compare view and the printed output all follow.
//
// The list. coreView holds positions 1..coreCount. An entry is 0 (no core
// here: never selected, or dropped), +r (core record r is selected and shown
// at this position) or -r (record r, selected and tagged). The core shown is
// always record |entry|; a sort moves entries between the non-zero
// positions, so a position and its record are different numbers in general.
//
// The two cursors.
//   scanPosition  the position most recently visited by NextSelected or
//                 drawn. A page drawn on entry, or after a key that left the
//                 page, continues after it, so "show the page from the top"
//                 is scanPosition = 0 and "draw the same page again" is
//                 scanPosition = pageStart - 1 (RestartPage). After a page
//                 draw it is the position drawn last (row 23 of the browse,
//                 core 7 of the compare view), or coreCount + 1 when the list
//                 ran out first; after a cursor move inside a browse page it
//                 is the bar's position, so the next page follows the bar's
//                 core.
//   pageStart     the position drawn first on the page. Only the page draws
//                 set it (on the page's first row), and only PrevSelected
//                 moves it otherwise: the compare view steps a page back
//                 with "PrevSelected once per core, then RestartPage". From
//                 pageStart = coreCount + 1 that lands on the last full page,
//                 which is how its End works.
//
// The browse's page keys (PgDn, PgUp, Home, End, and Up and Down at the
// page's edges or without the bar) ask catalogue::Pager for the start of the
// page to draw, with the browse's rules (CoreBrowse.cpp); PgDn asks for the
// page after scanPosition. Drawing that page leaves both cursors as above.
//
// Invariants. Between key reads 0 <= scanPosition <= coreCount + 1. After a
// page draw 1 <= pageStart <= coreCount + 1, and it is a selected position
// or coreCount + 1; PrevSelected may take it below 1, which every caller
// reads as "before the first selected core" (RestartPage then gives 0). detailPosition is in 1..coreCount whenever the
// detail screen shows it; an entry of 0 there means the core whose record
// number equals the position (a core looked up from outside the selection).
//
// Hand-over. The browse, detail and compare screens pass control to one
// another instead of calling one another (see RunCoreList in CoreList.h), so
// they share these positions and leave them where a hand-over needs them:
// the browse and compare view set scanPosition = 0 before opening the
// compare view, RestartPage before opening the detail screen, and the detail
// screen leaves scanPosition wherever its own stepping left it.
#pragma once

namespace state { struct App; }

namespace corelist {

// The entry at a view position; 0 outside 1..coreCount.
int EntryAt(const state::App& app, int position);

// scanPosition + 1 (at least 1), then on while the entry there is 0: the
// next selected position after scanPosition, or coreCount + 1 past the end.
void NextSelected(state::App& app);

// pageStart - 1, then back while it is above 0 and the entry there is 0: the
// previous selected position, or a value below 1 when there is none (each
// further call goes one lower).
void PrevSelected(state::App& app);

// Drops the core at `position` from the view list (its counts follow). Returns the position to show next: the
// next selected position after it, else the previous one before it, else 0
// when no core is selected any more. An entry that is already 0 is left
// alone and `position` itself is returned. scanPosition is not changed.
int DropRecord(state::App& app, int position);

// scanPosition = pageStart - 1, or 0 when pageStart is below 1: the next
// page draw shows the page that starts at pageStart again.
void RestartPage(state::App& app);

// The last position whose entry is not 0; 0 when there is none.
int LastSelected(const state::App& app);

// Tags every selected, untagged core, with a 2000 Hz click whatever the
// sound setting.
void TagSelectedCores(state::App& app);

}  // namespace corelist
