// The terminal writer: what it sends is played on a small model of an
// xterm-like terminal, which must then show exactly the frame asked for;
// and a few updates are pinned byte for byte where the cheapest way is
// known.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frontends/terminal/TermWriter.h"

namespace frontends::terminal {
namespace {

// xterm's strings, as its terminfo entry has them (rows, columns from 0).
TermCodes XtermCodes(bool colour = true) {
  TermCodes c;
  c.moveTo = [](int r, int col) {
    return "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(col + 1) + "H";
  };
  c.right = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  c.right1 = "\x1b[C";
  c.column = [](int col) { return "\x1b[" + std::to_string(col + 1) + "G"; };
  c.row = [](int r) { return "\x1b[" + std::to_string(r + 1) + "d"; };
  if (colour) {
    c.fg = [](int n) { return n < 8 ? "\x1b[3" + std::to_string(n) + "m" : "\x1b[9" + std::to_string(n - 8) + "m"; };
    c.bg = [](int n) { return "\x1b[4" + std::to_string(n) + "m"; };
  }
  c.reset = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.reverse = "\x1b[7m";
  c.showCursor = "\x1b[?25h";
  c.hideCursor = "\x1b[?25l";
  c.clear = "\x1b[H\x1b[2J";
  return c;
}

// A terminal that understands the strings above: the cells, the cursor
// (with xterm's pending wrap in the last column) and the attributes.
class ModelTerminal {
 public:
  ModelTerminal(int width, int height)
      : width_(width), height_(height), cells_(static_cast<size_t>(width * height)) {
    for (TermCell& c : cells_) c.glyph = U'~';  // whatever stood there before
    attrs_.pen.fg = 5;                            // and attributes left on
    attrs_.pen.reverse = true;
  }

  // Sets what the terminal shows, as if it had been drawn.
  void Show(const std::vector<TermCell>& frame, int cols) {
    for (size_t i = 0; i < frame.size(); ++i)
      At(static_cast<int>(i) / cols, static_cast<int>(i) % cols) = frame[i];
  }

  void Play(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        ASSERT_LT(i + 1, bytes.size()) << "a cut-off escape";
        if (bytes[i + 1] == '(') {  // character set: ignored
          i += 3;
          continue;
        }
        ASSERT_EQ(bytes[i + 1], '[') << "an unknown escape at " << i;
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
        ASSERT_LT(end, bytes.size());
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      ASSERT_GE(b, 0x20) << "a control byte in the output";
      char32_t cp = 0;
      size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
      cp = n == 1 ? b : b & (0xff >> (n + 1));
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
      Print(cp);
      i += n;
    }
  }

  TermCell& At(int r, int c) { return cells_[static_cast<size_t>(r * width_ + c)]; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  bool CursorShown() const { return shown_; }
  int Scrolls() const { return scrolls_; }

 private:
  void Print(char32_t cp) {
    if (wrapPending_) {
      wrapPending_ = false;
      col_ = 0;
      if (++row_ >= height_) {
        row_ = height_ - 1;
        ++scrolls_;
      }
    }
    TermCell& cell = At(row_, col_);
    cell = attrs_;
    cell.glyph = cp;
    if (col_ + 1 < width_) ++col_;
    else wrapPending_ = true;
  }

  void Control(const std::string& params, char final) {
    std::vector<int> p;
    std::string cur;
    bool priv = !params.empty() && params[0] == '?';
    for (char ch : priv ? params.substr(1) : params) {
      if (ch == ';') p.push_back(cur.empty() ? 0 : std::stoi(cur)), cur.clear();
      else cur += ch;
    }
    p.push_back(cur.empty() ? 0 : std::stoi(cur));
    auto arg = [&p](size_t k) { return k < p.size() && p[k] > 0 ? p[k] : 1; };
    wrapPending_ = wrapPending_ && final == 'm';
    switch (final) {
      case 'H': row_ = arg(0) - 1, col_ = arg(1) - 1; break;
      case 'G': col_ = arg(0) - 1; break;
      case 'C': col_ = std::min(width_ - 1, col_ + arg(0)); break;
      case 'd': row_ = arg(0) - 1; break;
      case 'J':
        for (TermCell& c : cells_) c = TermCell{};
        break;
      case 'h': case 'l':
        ASSERT_TRUE(priv && p[0] == 25);
        shown_ = final == 'h';
        break;
      case 'm':
        for (int v : p) {
          if (v == 0) attrs_ = TermCell{};
          else if (v == 1) attrs_.pen.bold = true;
          else if (v == 5) attrs_.blink = true;
          else if (v == 7) attrs_.pen.reverse = true;
          else if (v >= 30 && v <= 37) attrs_.pen.fg = v - 30;
          else if (v >= 90 && v <= 97) attrs_.pen.fg = v - 90 + 8;
          else if (v >= 40 && v <= 47) attrs_.pen.bg = v - 40;
          else FAIL() << "SGR " << v;
        }
        break;
      default: FAIL() << "control " << final;
    }
    ASSERT_TRUE(row_ >= 0 && row_ < height_ && col_ >= 0 && col_ < width_);
  }

  int width_, height_;
  std::vector<TermCell> cells_;
  TermCell attrs_;
  int row_ = 7, col_ = 3;
  bool wrapPending_ = false;
  bool shown_ = true;
  int scrolls_ = 0;
};

TermCell Cell(char32_t glyph, int fg, int bg, bool blink = false) {
  TermCell c;
  c.glyph = glyph;
  c.pen = PenFor(fg, bg, 16);
  c.blink = blink;
  return c;
}

constexpr int kRows = 25, kCols = 80;

std::vector<TermCell> Blank() { return std::vector<TermCell>(kRows * kCols, Cell(U' ', 7, 0)); }

// A frame changed at random from `base`: each cell with probability
// `density`, from a small set of glyphs and PC colours, some blinking.
std::vector<TermCell> Changed(const std::vector<TermCell>& base, double density, std::mt19937& rng,
                              int colours) {
  static constexpr char32_t kGlyphs[] = {U' ', U'a', U'Z', U'\u2550', U'\u2588', U'\u00e9'};
  std::vector<TermCell> out = base;
  std::uniform_real_distribution<double> u(0, 1);
  for (TermCell& c : out) {
    if (u(rng) >= density) continue;
    c.glyph = kGlyphs[rng() % 6];
    c.pen = PenFor(static_cast<int>(rng() % 16), static_cast<int>(rng() % 8), colours);
    c.blink = rng() % 10 == 0;
  }
  return out;
}

// The terminal shows `frame` with its top-left cell at (top, left).
void ExpectShows(ModelTerminal& term, const std::vector<TermCell>& frame, const std::string& what, int top = 0,
                 int left = 0) {
  int wrong = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (!(term.At(r + top, c + left) == frame[static_cast<size_t>(r * kCols + c)]) && wrong++ < 3)
        ADD_FAILURE() << what << ": cell " << r << "," << c;
  EXPECT_EQ(term.Scrolls(), 0) << what;
}

struct TerminalKind {
  const char* name;
  bool colour;
  bool moveKeepsAttributes;
  int width;
  int height = kRows;
  int top = 0;  // where the frame stands
  int left = 0;
};

// Frame after frame through one writer, on one terminal: the terminal shows
// each frame, the cursor stands where it is wanted, and a repeated frame
// costs nothing.
TEST(TermWriterTest, TheTerminalShowsEveryFrameAfterItsUpdate) {
  const TerminalKind kinds[] = {
      {"16 colours", true, true, 80},
      {"no colour, bold and reverse", false, true, 80},
      {"moves unsafe with attributes", true, false, 80},
      {"wider than the frame", true, true, 100},
      {"centred on a larger terminal", true, true, 101, 30, 2, 10},
      {"centred, moves unsafe with attributes", true, false, 82, 26, 0, 1},
      {"centred, the frame in the last column", true, true, 81, 27, 2, 1},
  };
  for (const TerminalKind& kind : kinds) {
    std::mt19937 rng(1234);
    TermCodes codes = XtermCodes(kind.colour);
    codes.moveKeepsAttributes = kind.moveKeepsAttributes;
    TermWriter writer(codes);
    writer.SetTerminalSize(kind.width, kind.height);
    writer.SetOrigin(kind.top, kind.left);
    ModelTerminal term(kind.width, kind.height);
    const int colours = kind.colour ? 16 : 0;
    std::vector<TermCell> shown = Changed(Blank(), 1.0, rng, colours);
    writer.Frame(nullptr, shown.data(), kRows, kCols, {});
    term.Play(writer.Take());
    ExpectShows(term, shown, std::string(kind.name) + ", first frame", kind.top, kind.left);
    EXPECT_FALSE(term.CursorShown());
    for (int r = 0; r < kind.height; ++r) {
      for (int c = 0; c < kind.width; ++c) {
        if (r < kind.top || r >= kind.top + kRows || c < kind.left || c >= kind.left + kCols) {
          EXPECT_EQ(term.At(r, c).glyph, U' ') << kind.name << ": cleared outside the frame";
        }
      }
    }
    bool wasVisible = false;
    for (int step = 0; step < 40; ++step) {
      const double density = step % 4 == 0 ? 0.01 : step % 4 == 1 ? 0.2 : step % 4 == 2 ? 0.6 : 0.0;
      std::vector<TermCell> next = Changed(shown, density, rng, colours);
      TermCursor cursor{step % 3 == 0, static_cast<int>(rng() % kRows), static_cast<int>(rng() % kCols)};
      writer.Frame(shown.data(), next.data(), kRows, kCols, cursor);
      std::string bytes = writer.Take();
      if (density == 0.0 && !cursor.visible && !wasVisible) {
        EXPECT_EQ(bytes, "") << kind.name << ": nothing changed, step " << step;
      }
      wasVisible = cursor.visible;
      term.Play(bytes);
      ExpectShows(term, next, std::string(kind.name) + ", step " + std::to_string(step), kind.top, kind.left);
      EXPECT_EQ(term.CursorShown(), cursor.visible) << kind.name << ", step " << step;
      if (cursor.visible) {
        EXPECT_EQ(term.Row(), kind.top + cursor.row) << kind.name << ", step " << step;
        EXPECT_EQ(term.Col(), kind.left + cursor.col) << kind.name << ", step " << step;
      }
      shown = next;
    }
  }
}

// After Forget, nothing about the terminal is taken for granted: a frame is
// right on a terminal whose cursor and attributes something else moved.
TEST(TermWriterTest, AfterForgetNothingIsAssumed) {
  std::mt19937 rng(99);
  TermWriter writer(XtermCodes());
  std::vector<TermCell> shown = Changed(Blank(), 1.0, rng, 16);
  std::vector<TermCell> next = Changed(shown, 0.3, rng, 16);
  writer.Frame(nullptr, shown.data(), kRows, kCols, {});
  writer.Take();
  writer.Forget();
  ModelTerminal term(kCols, kRows);  // its cursor at (7, 3), reverse and magenta on
  term.Show(shown, kCols);
  writer.Frame(shown.data(), next.data(), kRows, kCols, {});
  term.Play(writer.Take());
  ExpectShows(term, next, "after Forget");
  EXPECT_FALSE(term.CursorShown());
}

TEST(TermWriterTest, UpdatesTakeTheShortestWay) {
  const std::string reset = "\x1b(B\x1b[m";
  struct Change {
    int row, col;
    TermCell cell;
  };
  struct Case {
    const char* name;
    std::vector<Change> first;   // drawn first, to set the writer's state
    std::vector<Change> second;  // the update that is pinned
    std::string expected;
  };
  const TermCell grey = Cell(U'x', 7, 0), yellow = Cell(U'y', 14, 1);
  // After the first frame the cursor stands at (0, 1), in the colours of
  // the cell drawn there; blanks are grey on black.
  const Case cases[] = {
      {"a move, and the colours in force are not sent again", {{0, 0, grey}}, {{4, 9, grey}},
       "\x1b[5;10Hx"},
      {"only the colour that changes", {{0, 0, grey}}, {{4, 9, Cell(U'x', 7, 1)}},
       "\x1b[5;10H\x1b[44mx"},
      {"where the last update left the cursor, no move", {{0, 0, grey}},
       {{0, 1, grey}, {0, 2, grey}}, "xx"},
      {"a short gap in the colours in force is printed over", {{0, 0, grey}},
       {{2, 3, grey}, {2, 6, grey}}, "\x1b[3;4Hx  x"},
      {"a long gap is jumped along the row", {{0, 0, grey}}, {{2, 3, grey}, {2, 40, grey}},
       "\x1b[3;4Hx\x1b[41Gx"},
      {"a gap in other colours is jumped", {{0, 0, yellow}}, {{2, 3, yellow}, {2, 6, yellow}},
       "\x1b[3;4Hy\x1b[7Gy"},
      {"down the column", {{0, 0, grey}}, {{2, 3, grey}, {9, 4, grey}}, "\x1b[3;4Hx\x1b[10dx"},
      {"a glyph of three bytes", {{0, 0, grey}}, {{0, 1, Cell(U'\u2550', 7, 0)}}, "\u2550"},
      {"blink on", {{0, 0, grey}}, {{0, 1, Cell(U'x', 7, 0, true)}}, "\x1b[5mx"},
      {"blink off resets and sends the colours again", {{0, 0, Cell(U'x', 7, 0, true)}},
       {{0, 1, grey}}, reset + "\x1b[37m\x1b[40mx"},
      {"bright colours", {{0, 0, grey}}, {{0, 1, yellow}}, "\x1b[93m\x1b[44my"},
  };
  for (const Case& c : cases) {
    std::vector<TermCell> a = Blank();
    TermWriter writer(XtermCodes());
    writer.Frame(nullptr, a.data(), kRows, kCols, {});
    std::vector<TermCell> b = a;
    for (const Change& ch : c.first) b[static_cast<size_t>(ch.row * kCols + ch.col)] = ch.cell;
    writer.Frame(a.data(), b.data(), kRows, kCols, {});
    writer.Take();
    std::vector<TermCell> d = b;
    for (const Change& ch : c.second) d[static_cast<size_t>(ch.row * kCols + ch.col)] = ch.cell;
    writer.Frame(b.data(), d.data(), kRows, kCols, {});
    EXPECT_EQ(writer.Take(), c.expected) << c.name;
  }
}

// Cells under an image sent as raw output are neither printed nor printed
// over as a way along the row; after the raw output every move is explicit.
TEST(TermWriterTest, CellsNotDrawnAreLeftAsTheyStand) {
  const TermCell grey = Cell(U'x', 7, 0);
  TermCell image = Cell(kNotDrawnGlyph, 7, 0);
  std::vector<TermCell> a = Blank();
  a[2 * kCols + 4] = a[2 * kCols + 5] = image;
  TermWriter writer(XtermCodes());
  writer.Frame(nullptr, a.data(), kRows, kCols, {});
  std::string full = writer.Take();
  EXPECT_EQ(full.find("\xff"), std::string::npos);
  ModelTerminal term(kCols, kRows);
  term.Play(full);
  std::vector<TermCell> shown = a;
  shown[2 * kCols + 4] = shown[2 * kCols + 5] = TermCell{};  // as the clear left them
  ExpectShows(term, shown, "a full frame with cells not drawn");

  std::vector<TermCell> b = a;
  b[2 * kCols + 3] = b[2 * kCols + 6] = grey;
  b[0] = grey;
  writer.Frame(a.data(), b.data(), kRows, kCols, {});
  writer.Take();
  std::vector<TermCell> c = b;
  c[2 * kCols + 3] = c[2 * kCols + 6] = Cell(U'y', 7, 0);
  writer.Frame(b.data(), c.data(), kRows, kCols, {});
  EXPECT_EQ(writer.Take(), "\x1b[4Gy\x1b[7Gy") << "the gap over the image is jumped";

  writer.Raw(0, 0, "<image>");
  EXPECT_EQ(writer.Take(), "\x1b[1;1H<image>");
  std::vector<TermCell> d = c;
  d[2 * kCols + 7] = grey;
  writer.Frame(c.data(), d.data(), kRows, kCols, {});
  EXPECT_EQ(writer.Take(), "\x1b[?25l\x1b[3;8H\x1b(B\x1b[m\x1b[37m\x1b[40mx")
      << "after raw output the cursor's state, the position and the colours are sent";
}

TEST(TermWriterTest, TheCursorIsPlacedAndShownLast) {
  std::vector<TermCell> a = Blank();
  TermWriter writer(XtermCodes());
  writer.Frame(nullptr, a.data(), kRows, kCols, {});
  writer.Take();
  std::vector<TermCell> b = a;
  b[2 * kCols + 5] = Cell(U'x', 7, 0);
  writer.Frame(a.data(), b.data(), kRows, kCols, {true, 2, 7});
  // The gap after the new cell is one blank: printed again, not jumped.
  EXPECT_EQ(writer.Take(), "\x1b[3;6Hx \x1b[?25h");
  writer.Frame(b.data(), b.data(), kRows, kCols, {true, 2, 7});
  EXPECT_EQ(writer.Take(), "") << "the cursor is where it is wanted";
  writer.Frame(b.data(), b.data(), kRows, kCols, {false, 2, 7});
  EXPECT_EQ(writer.Take(), "\x1b[?25l");
}

TEST(TermWriterTest, WhereTheLastCellScrollsItIsNeverPrinted) {
  TermCodes codes = XtermCodes();
  codes.lastCellScrolls = true;
  TermWriter writer(codes);
  std::vector<TermCell> a = Blank();
  writer.Frame(nullptr, a.data(), kRows, kCols, {});
  std::string first = writer.Take();
  std::vector<TermCell> b = a;
  b[kRows * kCols - 1] = Cell(U'x', 7, 0);
  b[kRows * kCols - 2] = Cell(U'y', 7, 0);
  writer.Frame(a.data(), b.data(), kRows, kCols, {});
  EXPECT_EQ(writer.Take(), "\x1b[79Gy") << "the cursor stayed after the cell before the last";
  // The cursor hidden, the reset and the clear, the colours once, a move to
  // the start of each row after the first, and every cell but the last.
  size_t expected = 6 + 6 + 7 + 10 + kRows * kCols - 1;
  for (int r = 1; r < kRows; ++r) expected += codes.moveTo(r, 0).size();
  EXPECT_EQ(first.size(), expected);
}

TEST(TermWriterTest, WithoutSafeMovesTheAttributesAreResetBeforeAMove) {
  TermCodes codes = XtermCodes();
  codes.moveKeepsAttributes = false;
  TermWriter writer(codes);
  std::vector<TermCell> a = Blank();
  writer.Frame(nullptr, a.data(), kRows, kCols, {});
  writer.Take();
  std::vector<TermCell> b = a;
  TermCell shown = Cell(U'x', 7, 0, true);
  b[0] = shown;
  b[5 * kCols] = shown;
  writer.Frame(a.data(), b.data(), kRows, kCols, {});
  EXPECT_EQ(writer.Take(),
            "\x1b[1;1H\x1b[5mx"
            "\x1b(B\x1b[m\x1b[6;1H\x1b[5m\x1b[37m\x1b[40mx");
}

TEST(TermWriterTest, NoticeTextAndReleaseLeaveThePlainTerminal) {
  TermWriter writer(XtermCodes());
  writer.SetTerminalSize(40, 10);
  writer.Clear();
  writer.Text(4, 3, "Please");
  writer.Release();
  EXPECT_EQ(writer.Take(), "\x1b[?25l\x1b(B\x1b[m\x1b[H\x1b[2J\x1b[5;4HPlease\x1b(B\x1b[m\x1b[?25h");
}

}  // namespace
}  // namespace frontends::terminal
