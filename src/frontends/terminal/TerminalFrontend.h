// The terminal front-end: the virtual PC on a text terminal. ncursesw reads
// the keys; the screen is written from the terminal's terminfo strings
// (TermWriter.h).
//
// The 80 x 25 text screen is drawn in the middle of the terminal (at its
// top-left corner when it is just that size), each CP437 byte as its
// Unicode glyph, in the 16 PC colours (Palette.h) with blinking as the
// terminal's blink attribute. Only cells that differ from the frame drawn
// last are sent, all in one write. A terminal smaller than 80 x 25 at start
// is first asked to grow (the window operation CSI 8 ; rows ; columns t,
// which xterm carries out where its window operations are allowed, and
// other terminals ignore), and given a moment to do it. A terminal still,
// or later, too small shows a notice until it is resized: the size it has,
// the size it needs, and the window as the other way to run where the
// program offers it; keys typed while the notice shows are dropped, each
// with the bell, since their effect could not be seen (keys read before it
// came up are kept).
//
// Graphics screens (the machine in a graphics mode) cover the same 80 x 25
// cells. The cells that hold text (GraphicsPicture.h) stay terminal text,
// sharp and selectable; the rest of the picture is drawn as
//   - an image under the text on a kitty terminal, sent compressed and
//     again only when it changes (the text cells are left out of it), every
//     cell over it in the terminal's default background;
//   - a sixel image of the cells' pixel size at the screen's corner on a
//     sixel terminal that reports its pixel size, over the rows that end
//     above the terminal's last row, the text written over it and every
//     cell below it written; meanwhile the terminal's palette is the PC's,
//     so the text has the image's colours;
//   - Unicode braille, 2 x 4 dots a cell in the PC colours, everywhere else
//     (and below a sixel image), the figures' labels as their letters.
// Leaving the graphics mode removes the kitty image, or repaints the whole
// screen after a sixel image and gives the terminal its palette back.
//
// Keys: terminfo keys and typed UTF-8 text become PC key strings
// (KeyTranslate.h); the function keys with Shift or Ctrl are read in the
// numbering of the terminal's terminfo entry (xterm's, or the VT220's of
// the Linux console and rxvt). A lone Escape is told from the start of a
// key sequence by a short wait of 25 ms. A terminal's answers that come in late are no
// keys: an unknown control sequence, and an application program command
// (ESC _ ... ESC \, kitty's answer), are dropped whole, also when their
// bytes were cut on their way (KeyTranslate.h's mouse notes, and
// TerminalInput.cpp).
// The mouse: where the terminal knows xterm's SGR mouse mode
// (ReportsMouse), Open switches it on and every way out switches it off
// again (Close, the signal handlers, a stop; continuing switches it on
// again). A left press becomes a click on the screen's cell, however the
// screen is centred, and the wheel Up and Down (MouseKey); nothing of a
// report is ever a key. The terminal stays
// in cbreak mode, so Ctrl-C and Ctrl-Z keep their usual meaning; after
// Ctrl-Z and fg the screen is drawn again in full at once. Glyphs and
// typed text need a UTF-8 locale; when the environment sets none, Open
// switches the character type to C.UTF-8.
//
// Tones: a terminal has no tone generator. A tone below 1000 Hz, the error
// buzz (200 Hz), rings the terminal bell; higher tones, the key click
// (2000 Hz), are silent.
//
// Capabilities: an EGA display when the terminal has at least 8 colours, a
// monochrome one (text only) otherwise. Whether it speaks kitty's graphics
// protocol or sixel, which the terminal is asked (ImageProbe.h), changes
// only how graphics are drawn. The questions go out as Open draws the first
// screen, and the answers are read when the first key is read or the
// capabilities are first asked; keys typed before then are kept.
//
// Lifetime: at most one instance exists at a time. Close (and the destructor)
// give the terminal back as it was; so do the handlers installed while the
// front-end is open for SIGINT, SIGTERM and SIGHUP (which then end the
// program by the same signal, exit status 128 + signal), for the crash
// signals SIGSEGV, SIGABRT, SIGBUS and SIGFPE (which then take their default
// action), and for std::terminate.
#pragma once

#include <memory>
#include <string>

#include "frontends/Frontend.h"

namespace frontends::terminal {

struct TerminalOptions {
  // The notice of a terminal too small names --ui=window as the other way to
  // run: the program has the window.
  bool windowOffered = false;
};

class TerminalFrontend final : public Frontend {
 public:
  // Takes over the terminal on standard input and output. Returns nullptr and
  // a message in *error when there is no usable terminal, or when another
  // instance is open.
  static std::unique_ptr<TerminalFrontend> Open(std::string* error, const TerminalOptions& options = {});
  ~TerminalFrontend() override;

  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Draws the screen (text, or a graphics screen and its text) and places
  // the cursor as the model has it.
  void Present(const pc::Machine& machine) override;
  // Blocks until a key comes. Should the terminal hang up instead, the
  // terminal is given back and the program ends with status 129, as if by
  // SIGHUP.
  std::string NextKey() override;
  bool KeyReady() override;
  void Tone(const pc::Tone& tone) override;
  Capabilities Caps() const override;
  // Whether graphics screens go out as images (kitty or sixel) rather than
  // braille; the program does not see this. Reads the terminal's answers
  // first, as Caps does.
  bool ShowsImages() const;

  // Leaves full-screen mode and restores the terminal; calling it again does
  // nothing. With `reprint`, the rows of the screen presented last are
  // printed on the normal terminal afterwards (trailing blanks and empty
  // bottom rows dropped), so that what the program showed as it ended stays
  // readable. After Close, Present does nothing, KeyReady is false and
  // NextKey returns Escape.
  void Close(bool reprint);

 private:
  struct State;
  explicit TerminalFrontend(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace frontends::terminal
