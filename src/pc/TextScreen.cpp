// Text screen model; see TextScreen.h for the cell layout and wrap rule.
#include "pc/TextScreen.h"

#include <algorithm>

namespace pc {

TextScreen::TextScreen() { Clear(); }

void TextScreen::SetColor(int fg, int bg) {
  SetForeground(fg);
  bg_ = ((bg % 8) + 8) % 8;
}

void TextScreen::SetForeground(int fg) {
  fg = ((fg % 32) + 32) % 32;
  blink_ = fg >= 16;
  fg_ = fg % 16;
}

void TextScreen::Clear() {
  Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_), false};
  for (auto& row : cells_) row.fill(blank);
  if (observer_.p) observer_.p->Cleared(blank);
  row_ = 1;
  col_ = 1;
  pendingWrap_ = false;
}

void TextScreen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  pendingWrap_ = false;
}

void TextScreen::Print(std::string_view text) {
  for (char c : text) Put(static_cast<uint8_t>(c));
}

void TextScreen::PutChar(uint8_t ch) { Put(ch); }

void TextScreen::Put(uint8_t ch) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    LineBreak();
  }
  Cell& cell = cells_[row_ - 1][col_ - 1];
  cell = Cell{ch, static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_), blink_};
  if (observer_.p) observer_.p->CellWritten(row_, col_, cell);
  if (col_ == kCols)
    pendingWrap_ = true;
  else
    ++col_;
}

void TextScreen::LineBreak() {
  pendingWrap_ = false;
  col_ = 1;
  if (row_ == kRows)
    Scroll();
  else
    ++row_;
}

void TextScreen::TabTo(int col) {
  col = std::clamp(col, 1, kCols);
  int current = pendingWrap_ ? kCols + 1 : col_;
  if (current > col) {
    LineBreak();
    current = 1;
  }
  // Printing up to (not including) column `col`.
  for (int c = current; c < col; ++c) Put(' ');
}

void TextScreen::Scroll() {
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_), false};
  cells_[kRows - 1].fill(blank);
  if (observer_.p) observer_.p->Scrolled(blank);
}

void TextScreen::BlankCells(int row1, int col1, int row2, int col2) {
  Cell blank{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_), false};
  for (int r = std::max(row1, 1); r <= std::min(row2, kRows); ++r)
    for (int c = std::max(col1, 1); c <= std::min(col2, kCols); ++c) cells_[r - 1][c - 1] = blank;
}

const Cell& TextScreen::At(int row, int col) const {
  return cells_[std::clamp(row, 1, kRows) - 1][std::clamp(col, 1, kCols) - 1];
}

std::string TextScreen::RowText(int row) const { return TextAt(row, 1, kCols); }

std::string TextScreen::TextAt(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= kCols; ++c)
    out.push_back(static_cast<char>(At(row, c).ch));
  return out;
}

}  // namespace pc
