// Whether the terminal can show pixel images (for the graphics screens).
//
// Two image protocols are recognised: kitty's, known from the environment
// (TERM names kitty, or KITTY_WINDOW_ID is set), and sixel, which a terminal
// announces in its answer to the Primary Device Attributes request ESC [ c
// by listing attribute 4. The request is sent once, before curses takes the
// terminal, and the answer is awaited only briefly: a terminal that does not
// answer in time counts as having no images. Terminal multiplexers (tmux,
// screen) are not asked: they answer for themselves and would not pass
// images through anyway.
#pragma once

#include <string_view>

namespace frontends::terminal {

// kitty's graphics protocol, judged from TERM and KITTY_WINDOW_ID.
bool IsKittyTerminal(std::string_view term, bool kittyWindowIdSet);

// True when TERM or TMUX says the program runs inside a multiplexer.
bool InsideMultiplexer(std::string_view term, bool tmuxSet);

// True when a Device Attributes answer ("ESC [ ? 62 ; 4 ; 22 c") lists
// attribute 4 (sixel graphics). Text before the answer is skipped.
bool Da1ReportsSixel(std::string_view reply);

// Sends the Device Attributes request on `outFd` and reads the answer from
// `inFd` (a terminal in its normal mode; it is put in non-canonical mode for
// the read and restored), waiting at most `timeoutMs`. True when the
// answer lists sixel graphics.
bool ProbeSixel(int inFd, int outFd, int timeoutMs);

}  // namespace frontends::terminal
