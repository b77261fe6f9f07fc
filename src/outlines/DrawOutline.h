// Drawing a core's outline figure into the figure viewport, and opening
// that viewport: the part of the outline viewer, the core detail screen and
// the outline print that they share.
//
// The figure viewport lies from (1,95) to (638,188) on the 640 x 200 screen
// and from (1,170) to (638,330) on the 640 x 350 screen, filled with colour 0
// and framed in colour 7.
#pragma once

#include <functional>
#include <string_view>

#include "output/ScreenCopy.h"

namespace state { struct App; }

namespace outlines {

// Switches the display to the graphics mode of the configuration's
// displayMode (1: 640 x 200, 2: 640 x 350) and opens the figure viewport on
// it, in the colours in force. Returns false, changing nothing, when the
// display is text only.
bool OpenFigureScreen(state::App& app);

// Clears the figure viewport and runs `program` in it from the pen's start
// point (320,45) or (320,79), in the current foreground colour; on the
// 640 x 350 screen the colours become 15 on 0 first, and stay so. Instruction
// 200 waits for a key. Does nothing outside a graphics mode.
void DrawOutline(state::App& app, std::string_view program);

// The figure viewport's pixels in its own coordinates (638 x 94 or 638 x
// 161), read from the graphics screen when they are asked for: what the
// output menu copies to the printer.
output::PixelSource FigurePixels(state::App& app);

// For the printed detail with graphics: draws figure `figure` in the figure
// viewport of the display mode's graphics screen, hands its pixels to
// `copy`, and returns to the text screen in the colours it found. Does
// nothing on a text-only display.
void PrintOutline(state::App& app, int figure, const std::function<void(const output::PixelSource&)>& copy);

}  // namespace outlines
