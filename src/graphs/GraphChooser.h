// The graph chooser: which of the ten characteristic curves the current
// material has, a menu to pick one, and the graph screen that plots it.
//
//   chooser screen (text mode)          graph screen (graphics mode)
//     Enter / hot key on a "*" entry  ->  the curve graphPick names
//     PgDn / PgUp: the next / previous    Tab, Right / Shift-Tab, Left: the
//       selected material, wrapping         next / previous curve the
//     F1: help topic 10                     material has, wrapping
//     any other key: leave                PgDn, Down / PgUp, Up: the next /
//                                           previous material's chooser
//                                         "P": print the screen, then leave
//                                         Esc, F10: leave
//                                         any other key: back to the chooser
//
// The chooser walks materialView from currentMaterial (or from a record
// outside the view) on its own and leaves currentMaterial as it was. It
// needs a graphics display: on a text-only one it refuses with ErrorBuzz.
// Every way out restores the text mode and the text colours.
#pragma once

namespace state { struct App; }

namespace graphs {

// The chooser, from the material at currentMaterial (or the next selected
// one when that position is dropped). With `outsideRecord` (a material
// record, above 0) it starts from that record instead, for a detail screen
// showing a record the view does not hold: the material keys step from it
// through the view as if it stood just before currentMaterial, and with
// nothing selected they stay on it. With no material to show it refuses
// with ErrorBuzz, as every screen refuses an impossible action.
void GraphChooser(state::App& app, int outsideRecord = 0);

// The output menu's scope code for the graph on the screen.

// "P" on the graph screen: the output menu with the graph scope and the
// graphics screen as the pixels to copy, while the graph is still shown.
// The menu's boxes may stay on the screen; the caller leaves it.
void GraphOutputMenu(state::App& app);

}  // namespace graphs
