// The bytes that bring a terminal from one picture of cells to the next.
//
// The writer knows the terminal only through the control strings of its
// terminfo entry (TermCodes), handed in as plain strings and functions, so
// that it is a pure function of what it is given: the front-end fills the
// codes from terminfo, the tests from a fixed table.
//
// Cells are addressed (row, column) from 0 at the frame's top-left corner,
// which stands at the origin (SetOrigin) of a terminal that may be larger:
// its top-left corner unless told otherwise. The writer keeps what it knows of the terminal: where the
// cursor is, which attributes are in force, whether the cursor shows. What
// it does not know it sets before relying on it, so after output that the
// writer did not make, Forget() puts it back to knowing nothing.
//
// For each cell that differs from the frame before, the writer moves there
// if the cursor is not there already (by the shortest of the terminal's
// moves, or by printing again the unchanged cells in between when that is
// shorter and their attributes are the ones in force), changes only the
// attributes that differ, and prints the glyph. Turning an attribute off
// (bold, blink, reverse) takes the terminal's full reset, sgr0, after which
// the colours are sent again: terminfo has no way to switch just one off.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "frontends/terminal/Palette.h"

namespace frontends::terminal {

// A terminal's control strings. An empty string, or a function left empty
// or answering "", means the terminal lacks the capability.
struct TermCodes {
  std::function<std::string(int row, int col)> moveTo;  // cup; required
  std::function<std::string(int n)> right;               // cuf: n columns right
  std::string right1;                                    // cuf1: one column right
  std::function<std::string(int col)> column;            // hpa: to a column of this row
  std::function<std::string(int row)> row;               // vpa: to a row, same column
  std::function<std::string(int colour)> fg;             // setaf
  std::function<std::string(int colour)> bg;             // setab
  std::string reset;                                     // sgr0: attributes off
  std::string bold, blink, reverse;                      // bold, blink, rev
  std::string showCursor, hideCursor;                    // cnorm, civis
  std::string clear;                                     // clear: blank, cursor home
  bool moveKeepsAttributes = true;  // msgr: moving while bold or reverse is safe
  // am without xenl: printing the bottom-right cell scrolls the screen, so
  // the writer never prints there.
  bool lastCellScrolls = false;
};

// The glyph of a cell that stands for what the writer does not draw: a
// piece of an image sent as raw output (Raw). Such a cell is never printed,
// neither as a change nor to move over it; whoever puts it in a frame sees
// to what the terminal shows there.
inline constexpr char32_t kNotDrawnGlyph = 0xFFFFFFFF;

// One cell as the terminal shows it.
struct TermCell {
  char32_t glyph = U' ';  // one column wide
  CursesPen pen;          // colours, bold, reverse
  bool blink = false;

  bool operator==(const TermCell&) const = default;
};

// Where the frame wants the cursor.
struct TermCursor {
  bool visible = false;
  int row = 0;
  int col = 0;
};

class TermWriter {
 public:
  explicit TermWriter(TermCodes codes);

  // The terminal's size in cells; printing in its last column leaves the
  // cursor where the writer no longer trusts it (the pending wrap).
  void SetTerminalSize(int width, int height);
  // Where the frame's top-left cell stands on the terminal (row and column
  // from 0). Frame, Text, Raw and the cursor all take frame coordinates;
  // the rest of the terminal is left alone (Clear blanks it).
  void SetOrigin(int row, int col);

  // Nothing is known any more of the cursor, its visibility or the
  // attributes (after output from elsewhere).
  void Forget();

  // Appends what turns `before` into `after`, both rows x cols cells, row by
  // row, and then puts the cursor as `cursor` wants. With `before` null the
  // terminal's content is unknown: the screen is cleared first and every
  // cell printed.
  void Frame(const TermCell* before, const TermCell* after, int rows, int cols,
             TermCursor cursor);

  // Clears the screen with the attributes off and the cursor hidden.
  void Clear();
  // Plain text (ASCII, no attributes) at (row, col).
  void Text(int row, int col, std::string_view text);
  // Output the writer does not model (an image), sent with the cursor hidden
  // and at (row, col); afterwards the writer knows nothing (Forget).
  void Raw(int row, int col, std::string_view bytes);
  // Attributes off and the cursor shown: the terminal as a shell expects it.
  void Release();

  // The bytes appended so far; the writer forgets them.
  std::string Take();

 private:
  struct Pen {
    CursesPen colours;  // fg / bg of -2: not known
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };

  void MoveTo(int row, int col, const TermCell* rowCells);
  void SetPen(const Pen& want);
  void Put(char32_t glyph);
  void ShowCursor(bool visible);
  Pen PenOf(const TermCell& cell) const;
  bool HasAttributes() const;
  bool InForce(const Pen& want) const;
  bool Plain() const;  // attributes off, colours not set
  void ResetAttributes();

  TermCodes codes_;
  std::string out_;
  int width_ = 80;
  int height_ = 25;
  int top_ = 0;   // the origin on the terminal
  int left_ = 0;
  bool posKnown_ = false;  // the cursor is at (row_, col_) of the terminal
  int row_ = 0;
  int col_ = 0;
  bool penKnown_ = false;  // pen_ is in force
  Pen pen_;
  int cursorShown_ = -1;  // 1 shown, 0 hidden, -1 not known
};

}  // namespace frontends::terminal
