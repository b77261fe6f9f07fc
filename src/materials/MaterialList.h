// The material list screens as one unit: the browse and the detail screen
// hand control to each other, and whoever opened the first of them gets
// control back when the user leaves the last.
//
//   from      key    to
//   browse    F4     detail (currentMaterial = the bar's position in cursor
//                    mode, else browsePageStart)
//   detail    F3     browse (drawn from browsePageStart in cursor mode, else
//                    from currentMaterial)
//
// Each screen function draws, reads keys and returns the screen that takes
// over next, or kLeave on Esc or F10 (and the detail screen on Enter and X
// while the core section is active). RunMaterialList loops until kLeave, so
// the screens never nest.
//
// Positions. materialView holds positions 1..materialCount (the view list's
// own rules: catalogue/ViewList.h). Between key reads:
//   1 <= currentMaterial <= materialCount + 1; materialCount + 1 is the
//        detail screen resting past the last material;
//   browsePageStart is the position drawn on row 4 of the browse: a
//        selected position, or materialCount + 1 for a page of empty rows;
//   in cursor mode, either the bar's row shows a material and
//        browseCursorPos is its position, or the page shows none and the bar
//        is on row 4.
// The browse's page, the positions its rows show and where its page keys
// and its bar take it are catalogue::Pager's, with the browse's rules
// (MaterialBrowse.cpp).
#pragma once

#include <cstdint>

#include "db/Records.h"

namespace state { struct App; }

namespace materials {

enum class MaterialListScreen { kBrowse, kDetail, kLeave };

// Shows `first`, then whichever screen each one hands over to, until one is
// left. With `outsideRecord` (above 0) the detail screen opened first shows
// that material record instead of the one at currentMaterial, for a record
// the view does not hold; stepping from it goes on through the view as if
// the record stood just before currentMaterial. Returns in the text colours.
void RunMaterialList(state::App& app, MaterialListScreen first, int outsideRecord = 0);

// The screens themselves (MaterialBrowse.cpp, MaterialDetail.cpp).
MaterialListScreen MaterialBrowse(state::App& app);
MaterialListScreen MaterialDetail(state::App& app, int outsideRecord = 0);

// Adds the material's select token to materialCodeList (which keeps what it
// held), shows "Cross-Referencing to Cores" in a box, and narrows the core
// view to the cores whose material token is on the list. Tagged cores stay
// as they are; the material selection is not changed.
void CrossReferenceToCores(state::App& app, const db::MaterialRecord& material);

// The detail screen of material record `record`, for a core's material: at
// the position whose entry names the record when the view holds it, else
// outside the view (see RunMaterialList). Leaving it returns here.
void ShowMaterialRecord(state::App& app, int record);

}  // namespace materials
