// The virtual PC the program runs on: its display, speaker and printer
// ports. A front-end presents it; nothing in it touches a terminal, a window
// or a file.
//
// The display is one device in one mode at a time: the 80 x 25 text screen,
// the 640 x 200 two-colour screen or the 640 x 350 sixteen-colour screen.
// `text` always holds the 80 x 25 cells, and the program prints there in
// every mode; in a graphics mode the cells are the shadow of the pixels in
// `graphics`: each character printed is also drawn into them (TextShadow),
// so the screens that print labels, boxes and prompts work unchanged and the
// cells can still be read back. In the text mode `graphics` has no pixels.
#pragma once

#include "pc/Font.h"
#include "pc/GraphicsScreen.h"
#include "pc/Printer.h"
#include "pc/Speaker.h"
#include "pc/TextScreen.h"
#include "pc/TextShadow.h"

namespace pc {

enum class VideoMode {
  Text,             // 80 x 25 characters
  Graphics640x200,  // two colours, text in 8 x 8 cells
  Graphics640x350,  // sixteen colours, text in 8 x 14 cells
};

// The font of a text cell in `mode`: 8 x 8 on the 640 x 200 screen, 8 x 14
// on the 640 x 350 screen, and 8 x 16 for the text screen (the front-ends'
// picture of it, TextRaster.h).
const Font& CellFont(VideoMode mode);

class Machine {
 public:
  Machine() = default;
  // The text screen draws into this machine's own pixels; a copy would draw
  // into the original's.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  TextScreen text;          // the 80 x 25 cells, in every mode
  GraphicsScreen graphics;  // the pixels of a graphics mode
  Speaker speaker;          // tones waiting to be played
  Printer printer;          // LPT1-LPT3

  VideoMode Mode() const { return mode_; }
  bool InGraphics() const { return mode_ != VideoMode::Text; }

  // Switches the display to `mode`, as setting a screen mode does on the PC,
  // also when it is the mode already on: every cell blank in the current
  // colours, the cursor at (1, 1), and in a graphics mode every pixel 0, no
  // viewport and the pen at the centre of the screen. The colours and the
  // cursor's visibility are kept.
  void SetMode(VideoMode mode);

  // Clears the screen, as the PC's clear-screen does: with a graphics
  // viewport open only the viewport, in its fill colour, and the cells that
  // lie wholly inside it become blanks (the cells around it, labels
  // included, stay); otherwise the whole screen (text.Clear(), whose blank
  // cells clear the pixels as well), cursor at (1, 1).
  void Cls();

  // The colour the drawing calls use for "the current colour": the text
  // foreground, which on the two-colour screen always lights the pixel.
  int DrawColour() const { return mode_ == VideoMode::Graphics640x200 ? 1 : text.Foreground(); }
  // The background the graphics screen clears to: the text background on
  // the sixteen-colour screen, dark on the two-colour one.
  int ClearColour() const { return mode_ == VideoMode::Graphics640x200 ? 0 : text.Background(); }

  // The font of a text cell in the current mode (pc::CellFont).
  const Font& CellFont() const { return pc::CellFont(mode_); }

 private:
  VideoMode mode_ = VideoMode::Text;
  TextShadow shadow_;
};

}  // namespace pc
