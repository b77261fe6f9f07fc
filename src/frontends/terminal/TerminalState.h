// The terminal front-end's state (see TerminalFrontend.h), shared by the
// files that make up the front-end, and by no other:
//   TerminalFrontend.cpp  opening the terminal, the calls, closing it
//   TerminalRestore.cpp   giving the terminal back from signal handlers
//   TerminalDraw.cpp      the screen as terminal cells, and the notice
//   TerminalImages.cpp    graphics screens as kitty and sixel images
//   TerminalInput.cpp     keys, and the terminal's answers to the probe
//
// curses reads the keys and nothing else: the output is written from the
// terminfo strings directly, because curses' own update sends the colours
// of both halves of a pair and prints unchanged cells over again, two to
// three times what a changed cell needs. curses must therefore never
// refresh: it would paint its own (blank) picture over the screen. It
// refreshes a window from inside its key read only when the window has
// been touched, so stdscr is never written, and its touched marks (set at
// start and by a resize) are cleared with wnoutrefresh, which sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "frontends/terminal/CursesApi.h"
#include "frontends/terminal/IndexedImage.h"
#include "frontends/terminal/KeyTranslate.h"
#include "frontends/terminal/PictureLetters.h"
#include "frontends/terminal/TermWriter.h"
#include "frontends/terminal/TerminalFrontend.h"
#include "frontends/terminal/TerminalRestore.h"
#include "pc/Machine.h"
#include "pc/TextScreen.h"

namespace frontends::terminal {

inline constexpr int kRows = pc::TextScreen::kRows;
inline constexpr int kCols = pc::TextScreen::kCols;

// How the screen stands on the terminal.
enum class Look {
  Text,     // the text screen, cell by cell
  Braille,  // a graphics screen: its text cells, and braille for the rest
  Kitty,    // a graphics screen: a kitty image under the terminal's text
  Sixel,    // a graphics screen: a sixel image, its text cells over it
};

// Where a sixel image goes: the pixels of the 80 x 25 cells, how many text
// rows from the top the image covers, and the screen's place on the
// terminal.
struct SixelPlace {
  PixelSize cells;
  int rows = 0;
  int top = 0, left = 0;
  bool operator==(const SixelPlace&) const = default;
};

// A cell whose content is not known: it differs from every real cell, so
// the writer prints over it.
inline constexpr TermCell kUnknownCell{U'\uFFFF', CursesPen{-9, -9, true, true}, true};

// kitty: removes the graphics screen's image and frees its data; no answer.
std::string KittyDelete();

struct TerminalFrontend::State {
  SCREEN* screen = nullptr;
  bool open = false;
  int colours = 0;      // terminfo's colour count when at least 8, else 0 (no colour)
  bool kitty = false;   // kitty's graphics protocol (kitty's query answered OK)
  bool sixel = false;   // sixel graphics (from the device attributes answer)
  bool probePending = false;  // the image requests are out, the answers not yet read
  long probeDeadline = 0;     // when to stop waiting for them
  bool answersOwed = false;   // the wait ended before the position report: answers may come late
  bool mouse = false;         // the terminal sends SGR mouse reports (kMouseOn is out)
  bool sgrMouseKey = false;   // terminfo's kmous is "ESC [ <": curses gives KEY_MOUSE for a report's start
  std::array<char32_t, 256> glyph{};  // what each CP437 byte is drawn as
  TermWriter writer{TermCodes{}};       // the terminal's output, from terminfo
  FunctionKeys functionKeys = FunctionKeys::kXterm;  // how terminfo numbers them

  pc::TextScreen frame;  // the screen as presented last
  // The graphics screen as presented last (see TakePicture).
  bool graphics = false;        // the machine was in a graphics mode
  bool twoColour = false;       // ... the 640 x 200 one
  int fontHeight = 16;          // pixel rows of a text row in that mode
  OwnedImage picture;           // its pixels in palette colours; empty in the text mode
  uint64_t pictureVersion = 0;  // the model's Version() that `picture` shows
  uint8_t background = 0;       // the colour most of its pixels have
  std::vector<PictureLetter> letters;  // the figures' labels in it (PictureLetters.h)
  std::vector<uint8_t> textCells;  // 80 x 25, non-zero for a cell shown as text

  std::array<TermCell, kRows * kCols> drawn{};  // the cells on the terminal
  bool drawnValid = false;
  int drawnWidth = 0;   // the terminal's size in cells when `drawn` was drawn
  int drawnHeight = 0;
  Look shown = Look::Text;  // how the screen on the terminal was drawn
  OwnedImage sent;          // the image on the terminal (kitty, sixel), before scaling
  SixelPlace sentPlace;     // where it went, and at what size (sixel)
  bool paletteSet = false;  // the terminal's palette is the PC's (SetPcPalette)
  uint64_t sentVersion = 0;        // the picture's version when `sent` was last checked
  std::vector<uint8_t> sentCells;  // ... and its text cells then

  bool windowOffered = false;  // the notice names --ui=window (TerminalOptions)
  bool tooSmall = false;  // the notice is up instead of the screen
  int noticeWidth = 0;    // the terminal size the notice was drawn for
  int noticeHeight = 0;

  std::deque<std::string> keys;  // keys read ahead by KeyReady
  int deadReads = 0;             // blocking reads in a row that failed at once
  SavedActions savedActions{};   // the signal handling before Open (TerminalRestore.h)

  // TerminalDraw.cpp
  void GrowIfTooSmall();
  void TakePicture(const pc::Machine& machine);
  void FillCells(Look look, int imageRows, std::array<TermCell, kRows * kCols>& next) const;
  void Draw();
  void DrawNotice(int width, int height);
  void Flush();
  void OnResize();
  bool RedrawIfContinued();
  // TerminalImages.cpp
  Look ChooseLook(int width, int height, SixelPlace* place) const;
  void SendImage(Look look, const SixelPlace& place, const std::array<TermCell, kRows * kCols>& next);
  void UsePcPalette(bool use);
  // TerminalInput.cpp
  void SendProbe();
  void FinishProbe();
  bool ReadOne(bool wait);
  std::string AfterEscape();
  std::string AfterControlSequenceStart();
  std::string AfterBracket();
  std::string ReadMouseReport();
  std::string AfterMouseKey();
  bool SequenceChar(wint_t* c);
  void SwitchMouse(bool on);
  void SkipCommandString();
  std::string FromKeyCode(int code);
  void CheckHangUp(bool failedAtOnce);
  // TerminalFrontend.cpp
  void StartCurses(SCREEN* curses);
};

}  // namespace frontends::terminal
