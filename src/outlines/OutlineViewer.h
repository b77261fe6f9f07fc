// The outline viewer: pages through the figures of the figure file one by
// one, each drawn with its dimension letters in the figure viewport, so the
// user sees which letters a core form uses.
//
// Up and PgUp go back a figure, Down, PgDn, Enter and Space forward (a step
// past either end buzzes and stays); F4 or R asks for a figure number; P is
// the print key; F1 shows the help topic and starts again from figure 1;
// Esc and F10 leave. After the help topic (when the help file exists) a
// text-only display returns at once. Leaves the display on the text screen
// in the text colours.
#pragma once

namespace state { struct App; }

namespace outlines {

void OutlineViewer(state::App& app);

}  // namespace outlines
