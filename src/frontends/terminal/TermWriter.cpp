// The bytes that bring a terminal from one picture of cells to the next
// (see TermWriter.h).
#include "frontends/terminal/TermWriter.h"

#include <utility>

#include "pc/Cp437.h"

namespace frontends::terminal {

namespace {

constexpr int kUnknownColour = -2;

// A capability with one parameter, or "" when the terminal lacks it.
std::string Call(const std::function<std::string(int)>& f, int n) { return f ? f(n) : std::string(); }

}  // namespace

TermWriter::TermWriter(TermCodes codes) : codes_(std::move(codes)) {}

void TermWriter::SetTerminalSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void TermWriter::SetOrigin(int row, int col) {
  top_ = row;
  left_ = col;
}

void TermWriter::Forget() {
  posKnown_ = false;
  penKnown_ = false;
  cursorShown_ = -1;
}

std::string TermWriter::Take() { return std::exchange(out_, {}); }

// Attributes the terminal lacks are not asked for: they could not show.
TermWriter::Pen TermWriter::PenOf(const TermCell& cell) const {
  Pen p;
  p.colours = cell.pen;
  p.colours.bold = cell.pen.bold && !codes_.bold.empty();
  p.colours.reverse = cell.pen.reverse && !codes_.reverse.empty();
  p.blink = cell.blink && !codes_.blink.empty();
  return p;
}

bool TermWriter::HasAttributes() const {
  return penKnown_ ? (pen_.colours.bold || pen_.colours.reverse || pen_.blink) : true;
}

// True when printing with `want` needs no change: a pen without colours
// takes whatever colours are in force.
bool TermWriter::InForce(const Pen& want) const {
  if (!penKnown_) return false;
  const CursesPen& w = want.colours;
  const CursesPen& p = pen_.colours;
  return w.bold == p.bold && w.reverse == p.reverse && want.blink == pen_.blink &&
         (w.fg < 0 ? p.fg < 0 : w.fg == p.fg) && (w.bg < 0 ? p.bg < 0 : w.bg == p.bg);
}

bool TermWriter::Plain() const {
  return penKnown_ && !HasAttributes() && pen_.colours.fg < 0 && pen_.colours.bg < 0;
}

void TermWriter::ResetAttributes() {
  out_ += codes_.reset;
  penKnown_ = true;
  pen_ = Pen{};
  // Whether sgr0 also resets the colours differs between terminals.
  pen_.colours.fg = pen_.colours.bg = kUnknownColour;
}

void TermWriter::Frame(const TermCell* before, const TermCell* after, int rows, int cols,
                       TermCursor cursor) {
  if (!cursor.visible) ShowCursor(false);
  if (before == nullptr) Clear();
  for (int r = 0; r < rows; ++r) {
    const TermCell* rowCells = after + static_cast<size_t>(r) * static_cast<size_t>(cols);
    for (int c = 0; c < cols; ++c) {
      const size_t i = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
      if (before != nullptr && before[i] == after[i]) continue;
      if (after[i].glyph == kNotDrawnGlyph) continue;
      if (codes_.lastCellScrolls && r + top_ == height_ - 1 && c + left_ == width_ - 1) continue;
      MoveTo(r, c, rowCells);
      SetPen(PenOf(after[i]));
      Put(after[i].glyph);
    }
  }
  if (cursor.visible) {
    const bool inFrame = cursor.row >= 0 && cursor.row < rows && cursor.col >= 0 && cursor.col < cols;
    MoveTo(cursor.row, cursor.col,
           inFrame ? after + static_cast<size_t>(cursor.row) * static_cast<size_t>(cols) : nullptr);
    ShowCursor(true);
  }
}

// The shortest way from where the cursor is to (row, col) of the frame.
// `rowCells`, when given, is the frame's row `row`: its cells before `col`
// stand on the screen as they are there, so printing them again is a way
// forward too.
void TermWriter::MoveTo(int frameRow, int frameCol, const TermCell* rowCells) {
  const int row = frameRow + top_, col = frameCol + left_;  // on the terminal
  if (posKnown_ && row_ == row && col_ == col) return;
  std::string best = codes_.moveTo(row, col);
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (posKnown_ && row_ == row) {
    consider(Call(codes_.column, col));
    if (col > col_) {
      consider(col - col_ == 1 ? codes_.right1 : std::string());
      consider(Call(codes_.right, col - col_));
    }
  }
  if (posKnown_ && col_ == col) consider(Call(codes_.row, row));
  // Where moving with attributes on is not safe, the reset goes first.
  const bool resetFirst = !codes_.moveKeepsAttributes && HasAttributes();
  const size_t moveCost = best.size() + (resetFirst ? codes_.reset.size() : 0);
  if (posKnown_ && row_ == row && col > col_ && col_ >= left_ && rowCells != nullptr) {
    std::string again;
    bool usable = true;
    for (int c = col_ - left_; c < frameCol && usable; ++c) {
      if (rowCells[c].glyph == kNotDrawnGlyph) {
        usable = false;
        break;
      }
      again += pc::cp437::EncodeUtf8(rowCells[c].glyph);
      usable = InForce(PenOf(rowCells[c])) && again.size() < moveCost;
    }
    if (usable) {
      out_ += again;
      col_ = col;
      return;
    }
  }
  if (resetFirst) ResetAttributes();
  out_ += best;
  posKnown_ = true;
  row_ = row;
  col_ = col;
}

void TermWriter::SetPen(const Pen& want) {
  if (InForce(want)) return;
  const CursesPen& w = want.colours;
  const CursesPen& p = pen_.colours;
  bool reset = !penKnown_ || (p.bold && !w.bold) || (p.reverse && !w.reverse) ||
               (pen_.blink && !want.blink) || (w.fg < 0 && p.fg >= 0) || (w.bg < 0 && p.bg >= 0);
  if (reset) ResetAttributes();
  if (w.bold && !pen_.colours.bold) out_ += codes_.bold;
  if (want.blink && !pen_.blink) out_ += codes_.blink;
  if (w.reverse && !pen_.colours.reverse) out_ += codes_.reverse;
  if (w.fg >= 0 && w.fg != pen_.colours.fg) out_ += Call(codes_.fg, w.fg);
  if (w.bg >= 0 && w.bg != pen_.colours.bg) out_ += Call(codes_.bg, w.bg);
  const int fg = pen_.colours.fg, bg = pen_.colours.bg;
  pen_ = want;
  // A pen without colours leaves them as they were (default or not known).
  if (w.fg < 0) pen_.colours.fg = fg;
  if (w.bg < 0) pen_.colours.bg = bg;
}

void TermWriter::Put(char32_t glyph) {
  out_ += pc::cp437::EncodeUtf8(glyph);
  ++col_;
  // In the last column the cursor stays put with a wrap pending; what
  // happens next differs between terminals.
  if (col_ >= width_) posKnown_ = false;
}

void TermWriter::ShowCursor(bool visible) {
  int want = visible ? 1 : 0;
  if (cursorShown_ == want) return;
  out_ += visible ? codes_.showCursor : codes_.hideCursor;
  cursorShown_ = want;
}

void TermWriter::Clear() {
  ShowCursor(false);
  if (!Plain()) ResetAttributes();  // the cleared cells take the default colours
  out_ += codes_.clear;
  posKnown_ = !codes_.clear.empty();
  row_ = col_ = 0;
}

void TermWriter::Text(int row, int col, std::string_view text) {
  MoveTo(row, col, nullptr);
  if (!Plain()) ResetAttributes();
  out_ += text;
  col_ += static_cast<int>(text.size());
  if (col_ >= width_) posKnown_ = false;
}

void TermWriter::Raw(int row, int col, std::string_view bytes) {
  ShowCursor(false);
  MoveTo(row, col, nullptr);
  out_ += bytes;
  Forget();
}

void TermWriter::Release() {
  ResetAttributes();
  ShowCursor(true);
}

}  // namespace frontends::terminal
