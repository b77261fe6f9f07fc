// The figures' labels found in a picture (see PictureLetters.h).
#include "frontends/terminal/PictureLetters.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/GraphicsScreen.h"

namespace frontends::terminal {

namespace {

// The figure language's label glyphs, as its pen command strings draw them.
constexpr std::array<LabelGlyph, 19> kGlyphs{{
    {'A', "bu3f3d1nl6d2bl6u3e3bd3"}, {'B', "l3u3r4f1d1g1f1d1g1l4u3br3"},
    {'C', "bu3br3l4g2d2f2r4bl3bu3"}, {'D', "bl3u3r3f2d2g2l3u3br3"},
    {'E', "l3u3r5bd6l5u3br3"},       {'F', "l3nd3u3r5bd3bl2"},
    {'G', "bl3u1e2r2f1bd3nl1r1d1g1l3h2u1br3"}, {'H', "L2d3u6bd3r5u3d6bu3bl3"},
    {'I', "bu3nr2nl2d6nr2nl2bu3"},   {'0', "ne3ng3bu3r2f1d4g1l4h1u4e1r2bd3"},
    {'1', "bd3nr2nl2u6ng1d3"},       {'2', "bh3bd1e1r3f1d1g1l3g1d2r5bh2bu1"},
    {'3', "r1e1u1h1l3bd6r3e1u1h1bl1"}, {'4', "l3nu3br3nr1nu3nd3"},
    {'5', "bd3nl2r2u4l4u2r4bd3bl2"}, {'6', "bu1r2f1d2g1l2h1u4e1r2bg2bd1"},
    {'7', "nd3e2u1l4bf2bd1"},        {'8', "br1e1u1h1l2g1d1f1g1d1f1r2e1u1h1bl1"},
    {'9', "r1nd3u3l4g1d1f1r3"},
}};

// A shape: its lit pixels in their bounding box, row by row.
struct Shape {
  char letter = 0;
  int width = 0, height = 0;
  // Holds width * height entries; the pixel at (x, y) is entry y * width + x, the index LetterOf
  // uses.
  std::vector<bool> lit;
};

// Each glyph drawn on a small screen, cut to its bounds.
std::vector<Shape> MakeShapes() {
  constexpr int kSide = 64;
  std::vector<Shape> shapes;
  for (const LabelGlyph& g : kGlyphs) {
    pc::GraphicsScreen screen;
    screen.Reset(kSide, kSide, 16);
    // The pen starts in the middle because the glyphs reach out from their starting point in every
    // direction.
    screen.MoveTo(kSide / 2, kSide / 2);
    screen.Draw(g.commands, 1);
    // The bounds start inside out, so the first lit pixel sets all four of them.
    int left = kSide, top = kSide, right = -1, bottom = -1;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (screen.At(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    Shape s{g.letter, right - left + 1, bottom - top + 1, {}};
    // A second pass is needed because the box is known only after the whole screen has been looked
    // at.
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) s.lit.push_back(screen.At(x, y) != 0);
    shapes.push_back(std::move(s));
  }
  return shapes;
}

const std::vector<Shape>& Shapes() {
  // Drawn once, at the first call, and kept from then on, since LetterOf asks for the shapes again
  // for each piece.
  static const std::vector<Shape> shapes = MakeShapes();
  return shapes;
}

// The connected piece of the picture at (x, y), marked in `seen`: its
// pixels, and whether they have one colour.
struct Piece {
  std::vector<std::pair<int, int>> pixels;
  int left, top, right, bottom;
  bool oneColour = true;
};

// Collects everything that touches, whatever its colour, so a letter joined to a line of another
// colour becomes one mixed piece. The start must be neither excluded nor seen, which the caller
// checks.
Piece Flood(const IndexedImage& picture, const std::vector<bool>& excluded, std::vector<bool>& seen, int x0,
            int y0) {
  const uint8_t colour = picture.At(x0, y0);
  Piece piece{{}, x0, y0, x0, y0, true};
  // A stack of its own instead of recursion, whose depth could grow with the number of pixels in a
  // large figure.
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  seen[static_cast<size_t>(y0 * picture.width + x0)] = true;
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    piece.pixels.push_back({x, y});
    piece.left = std::min(piece.left, x);
    piece.right = std::max(piece.right, x);
    piece.top = std::min(piece.top, y);
    piece.bottom = std::max(piece.bottom, y);
    // A second colour does not stop the fill: the rest of the piece must still be marked as seen,
    // or the scan would take the remains for new pieces and might find a letter in them.
    piece.oneColour = piece.oneColour && picture.At(x, y) == colour;
    // Diagonal neighbours count as touching, because the slanted strokes of the glyphs are joined
    // only at their corners.
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
        const size_t at = static_cast<size_t>(ny * picture.width + nx);
        if (seen[at] || excluded[at]) continue;
        // Marked when pushed, not when popped, so a pixel reached from several neighbours enters
        // the piece once. LetterOf relies on that when it compares counts.
        seen[at] = true;
        stack.push_back({nx, ny});
      }
    }
  }
  return piece;
}

// The letter whose shape `piece` is exactly; 0 for none.
char LetterOf(const Piece& piece) {
  const int width = piece.right - piece.left + 1, height = piece.bottom - piece.top + 1;
  for (const Shape& s : Shapes()) {
    if (s.width != width || s.height != height) continue;
    // With equal counts and no pixel listed twice, it is enough to check that each pixel of the
    // piece falls on a lit one. Without the count, a mere part of a glyph that fills the same box
    // would pass.
    if (std::count(s.lit.begin(), s.lit.end(), true) != static_cast<long>(piece.pixels.size())) continue;
    bool same = true;
    for (const auto& [x, y] : piece.pixels)
      same = same && s.lit[static_cast<size_t>((y - piece.top) * width + (x - piece.left))];
    if (same) return s.letter;
  }
  return 0;
}

}  // namespace

std::span<const LabelGlyph> LabelGlyphs() { return kGlyphs; }

std::vector<PictureLetter> FindLetters(const IndexedImage& picture, uint8_t background, int cols, int rows,
                                       std::span<const uint8_t> textCells) {
  std::vector<PictureLetter> out;
  // Also keeps the divisions and cell numbers below meaningful, as they need at least one pixel
  // and one cell each way.
  if (picture.width < 1 || picture.height < 1 || cols < 1 || rows < 1) return out;
  // The background and the text cells' pixels belong to no piece.
  std::vector<bool> excluded(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // With 350 pixel rows and 25 text rows, y = 14 gives row 1 and y = 349 gives row 24, so the
    // result stays below rows. The product is taken in long long so that it cannot overflow.
    const int row = static_cast<int>(static_cast<long long>(y) * rows / picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int col = static_cast<int>(static_cast<long long>(x) * cols / picture.width);
      // An empty span means no text cells; otherwise it must hold an entry for each of the rows *
      // cols cells, row by row.
      const bool text = !textCells.empty() && textCells[static_cast<size_t>(row * cols + col)] != 0;
      // The background is cut to four bits because At returns no more than that.
      excluded[static_cast<size_t>(y * picture.width + x)] = text || picture.At(x, y) == (background & 15);
    }
  }
  std::vector<bool> seen(excluded.size(), false);
  // Letters come out in the order in which this scan meets their first pixel, topmost row first.
  // Of two labels on one line, the one that starts a pixel higher comes first, even if it stands
  // further right.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t at = static_cast<size_t>(y * picture.width + x);
      if (excluded[at] || seen[at]) continue;
      const Piece piece = Flood(picture, excluded, seen, x, y);
      // A piece of several colours is never compared with the shapes, even if its outline fits
      // one. The colour at (x, y) then holds for the whole letter.
      const char letter = piece.oneColour ? LetterOf(piece) : 0;
      if (letter != 0)
        out.push_back({letter, picture.At(x, y), piece.left, piece.top, piece.right, piece.bottom});
    }
  }
  return out;
}

}  // namespace frontends::terminal
