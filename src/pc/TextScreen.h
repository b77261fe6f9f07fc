// The PC text screen: 25 rows by 80 columns of CP437 cells.
//
// Each cell holds one CP437 byte, a foreground colour 0-15, a background
// colour 0-7 and a blink flag. Positions are (row, column), both counted from
// 1, as the program's screens describe them. Printing writes at the cursor in
// the current colours and advances it; the cursor wraps to the next row after
// column 80, but only when the next character arrives, so text that ends in
// column 80 of row 25 does not scroll. Only an explicit line break on row 25
// scrolls the screen up one row.
//
// On a graphics screen the cells are the text's shadow: a CellObserver that
// the machine attaches hears of every character printed, every clear and
// every scroll, and draws them into the pixels (TextShadow). A copy of a
// screen is a snapshot: it has no observer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

struct Cell {
  uint8_t ch = ' ';     // CP437 character code
  uint8_t fg = 7;       // foreground 0-15
  uint8_t bg = 0;       // background 0-7
  bool blink = false;   // shown blinking

  bool operator==(const Cell&) const = default;
};

// Hears what the text screen does to its cells, as it happens.
class CellObserver {
 public:
  virtual ~CellObserver() = default;
  // A character was printed at (row, col): every print, also one that leaves
  // the cell as it was.
  virtual void CellWritten(int row, int col, const Cell& cell) = 0;
  // Every cell was set to `blank`.
  virtual void Cleared(const Cell& blank) = 0;
  // The rows moved up by one; the bottom row is `blank`.
  virtual void Scrolled(const Cell& blank) = 0;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  TextScreen();

  // Current colours. A foreground of 16-31 means the colour minus 16 with
  // blink, as on the PC; backgrounds are taken modulo 8.
  void SetColor(int fg, int bg);
  void SetForeground(int fg);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  bool Blinking() const { return blink_; }

  // Clears every cell to a blank in the current colours; cursor to (1, 1).
  void Clear();

  // Moves the cursor; values outside the screen are clamped to it.
  void Locate(int row, int col);
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }

  // Prints CP437 bytes at the cursor and advances it (see the wrap rule above).
  void Print(std::string_view text);
  void PutChar(uint8_t ch);
  // Moves to column 1 of the next row, scrolling when on row 25.
  void LineBreak();
  // Prints blanks up to column `col`; when the cursor is already past it, the
  // blanks go on the next row.
  void TabTo(int col);
  // Scrolls every row up by one; the new bottom row is blank in the current
  // colours.
  void Scroll();

  // Sets the cells from (row1, col1) to (row2, col2) to blanks in the current
  // colours without telling the observer: for a clear the pixels already
  // had (a graphics viewport cleared over the cells it covers).
  void BlankCells(int row1, int col1, int row2, int col2);

  const Cell& At(int row, int col) const;
  // The characters of one row as CP437 bytes (80 of them).
  std::string RowText(int row) const;
  // `len` characters of one row from `col`, as CP437 bytes.
  std::string TextAt(int row, int col, int len) const;

  // The observer that hears of every change from now on; nullptr for none.
  void Observe(CellObserver* observer) { observer_.p = observer; }

 private:
  void Put(uint8_t ch);

  // A pointer that copies as null, so a snapshot never draws into the
  // machine's pixels.
  struct Detached {
    CellObserver* p = nullptr;
    Detached() = default;
    Detached(const Detached&) {}
    Detached& operator=(const Detached&) { return *this; }
  };

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool pendingWrap_ = false;  // last print filled column 80
  int fg_ = 7;
  int bg_ = 0;
  bool blink_ = false;
  bool cursorVisible_ = false;
  Detached observer_;
};

}  // namespace pc
