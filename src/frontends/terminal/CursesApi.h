// The one place the terminal front-end takes curses from.
//
// Wide-character curses is required: the screen is drawn as Unicode glyphs and
// typed text arrives as wide characters. The function-like macros of curses
// (erase, clear, move, refresh, ...) are switched off so that they cannot
// collide with std::string::erase and friends in the files that include this;
// every one of them exists as a real function as well.
//
// Include this only from the front-end's .cpp files, its own private header
// (TerminalState.h) and its tests, never from a header that the rest of the
// program sees.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif

#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif
