// The terminal's image encoders on small pictures laid out by hand: the
// scaling to the cell grid, braille cells, sixel and kitty strings byte for
// byte.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/terminal/BrailleImage.h"
#include "frontends/terminal/IndexedImage.h"
#include "frontends/terminal/KittyImage.h"
#include "frontends/terminal/SixelImage.h"
#include "pc/Palette.h"

namespace frontends::terminal {
namespace {

// An image of one colour, or of the rows given as strings of hex digits.
OwnedImage Filled(int width, int height, uint8_t colour) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), colour)};
}

OwnedImage FromRows(const std::vector<std::string>& rows) {
  OwnedImage image{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows)
    for (char c : row) image.pixels.push_back(static_cast<uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
  return image;
}

std::string Rows(const OwnedImage& image) {
  std::string out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) out += "0123456789abcdef"[image.View().At(x, y)];
    out += '/';
  }
  return out;
}

// ---- Scaling ----

TEST(TerminalImageTest, NearestNeighbourTakesThePixelUnderEachCentre) {
  struct Case {
    std::vector<std::string> source;
    int width, height;
    std::string expected;
  };
  const Case cases[] = {
      {{"12", "34"}, 4, 4, "1122/1122/3344/3344/"},  // doubled
      {{"123", "456"}, 3, 2, "123/456/"},            // the same size
      {{"1234"}, 2, 1, "24/"},                       // halved: centres at 1 and 3
      {{"123"}, 2, 1, "13/"},                        // 3 to 2: centres at 0.75 and 2.25
      {{"12", "34"}, 3, 1, "344/"},                  // centres at 1/3, 1 and 5/3; row 1
      {{"1"}, 2, 3, "11/11/11/"},
  };
  for (const Case& c : cases) {
    OwnedImage source = FromRows(c.source);
    EXPECT_EQ(Rows(ScaleNearest(source.View(), c.width, c.height)), c.expected)
        << c.source[0] << " to " << c.width << " x " << c.height;
  }
  OwnedImage source = FromRows({"12"});
  EXPECT_EQ(ScaleNearest(source.View(), 0, 5).pixels.size(), 0u);
  OwnedImage screen = Filled(640, 350, 3);
  OwnedImage big = ScaleNearest(screen.View(), 720, 450);
  EXPECT_EQ(big.width, 720);
  EXPECT_EQ(big.height, 450);
  EXPECT_EQ(big.pixels.size(), 720u * 450u);
}

TEST(TerminalImageTest, ScalingKeepsLinesByTakingAnyLitPixelOfEachBlock) {
  struct Case {
    const char* name;
    std::vector<std::string> source;
    int width, height;
    std::string expected;
  };
  const Case cases[] = {
      // Growing, or keeping the size: the pixel under each centre.
      {"doubled", {"12", "34"}, 4, 4, "1122/1122/3344/3344/"},
      {"the same size", {"123", "456"}, 3, 2, "123/456/"},
      {"grown unevenly", {"1"}, 2, 3, "11/11/11/"},
      // Shrinking: blocks [i * s / n, (i + 1) * s / n); the pixel under the
      // centre would miss the lines in every one of these.
      {"a one-pixel row halved", {"0000", "eeee", "0000", "0000"}, 4, 2, "eeee/0000/"},
      {"a one-pixel column halved", {"0e00", "0e00"}, 2, 2, "e0/e0/"},
      {"a dot of 3 to 2", {"001"}, 2, 1, "01/"},
      {"one dot in a block of 4", {"0000", "0010"}, 1, 1, "1/"},
      {"most of a block's lit pixels", {"1230", "3300"}, 1, 1, "3/"},
      {"a tie goes to the higher index", {"2c00"}, 1, 1, "c/"},
      {"an empty block stays background", {"0000", "0000"}, 2, 1, "00/"},
      // One axis grows while the other shrinks.
      {"wider and lower", {"10", "00", "00", "01"}, 4, 2, "1100/0011/"},
  };
  for (const Case& c : cases) {
    OwnedImage source = FromRows(c.source);
    EXPECT_EQ(Rows(ScaleKeepingLines(source.View(), c.width, c.height, 0)), c.expected) << c.name;
  }
  // On a blue background black is a line, and blue the blank.
  OwnedImage blue = FromRows({"1111", "1011"});
  EXPECT_EQ(Rows(ScaleKeepingLines(blue.View(), 2, 1, 1)), "01/");
  EXPECT_EQ(Rows(ScaleKeepingLines(blue.View(), 1, 1, 0)), "1/") << "with black the background, blue is the line";
  EXPECT_EQ(ScaleKeepingLines(blue.View(), 0, 5, 1).pixels.size(), 0u);

  // The screens onto cells smaller than theirs (7 x 12 and 6 x 10 pixels):
  // every one-pixel line across, and every one down, still shows, one pixel
  // thin. The axes scale apart, so a line across is a dot in a column of
  // the screen's height, and a line down a dot in a row of its width.
  for (const PixelSize area : {PixelSize{560, 300}, PixelSize{480, 250}}) {
    for (int height : {200, 350}) {
      for (int y = 0; y < height; ++y) {
        OwnedImage column = Filled(1, height, 0);
        column.pixels[static_cast<size_t>(y)] = 15;
        OwnedImage small = ScaleKeepingLines(column.View(), 1, area.height, 0);
        const int lit = static_cast<int>(std::count(small.pixels.begin(), small.pixels.end(), 15));
        if (area.height < height)
          ASSERT_EQ(lit, 1) << "row " << y << " of " << height << " onto " << area.height;
        else
          ASSERT_GE(lit, 1) << "row " << y << " of " << height << " onto " << area.height;
      }
    }
    for (int x = 0; x < 640; ++x) {
      OwnedImage row = Filled(640, 1, 0);
      row.pixels[static_cast<size_t>(x)] = 14;
      OwnedImage small = ScaleKeepingLines(row.View(), area.width, 1, 0);
      ASSERT_EQ(std::count(small.pixels.begin(), small.pixels.end(), 14), 1)
          << "column " << x << " of 640 onto " << area.width;
    }
  }
  // And on a whole screen, a line each way.
  OwnedImage screen = Filled(640, 350, 0);
  for (int x = 0; x < 640; ++x) screen.pixels[static_cast<size_t>(141 * 640 + x)] = 14;
  for (int y = 0; y < 350; ++y) screen.pixels[static_cast<size_t>(y * 640 + 321)] = 12;
  OwnedImage small = ScaleKeepingLines(screen.View(), 480, 250, 0);
  int across = 0, down = 0;
  for (int y = 0; y < 250; ++y) down += small.View().At(240, y) == 12 || small.View().At(241, y) == 12;
  for (int x = 0; x < 480; ++x) across += small.View().At(x, 100) == 14 || small.View().At(x, 101) == 14;
  EXPECT_EQ(down, 250) << "the line down, at 321 * 480 / 640";
  EXPECT_GE(across, 479) << "the line across, at 141 * 250 / 350 (the crossing is the line down's)";
}

TEST(TerminalImageTest, TheCellAreaIsWholeCellsOfTheTerminalsPixels) {
  EXPECT_EQ(CellAreaPixels(1440, 900, 160, 50, 80, 25), (PixelSize{720, 450}));
  EXPECT_EQ(CellAreaPixels(1000, 500, 120, 40, 80, 25), (PixelSize{640, 300}))
      << "8.33 x 12.5 pixel cells count as 8 x 12";
  EXPECT_EQ(CellAreaPixels(0, 0, 80, 25, 80, 25), (PixelSize{})) << "the terminal does not say";
  EXPECT_EQ(CellAreaPixels(50, 20, 80, 25, 80, 25), (PixelSize{})) << "less than a pixel a cell";
}

// ---- Braille ----

constexpr int kCols = 80, kRows = 25;

// The cells of a cell row that are not blank.
int LitInRow(const std::vector<BrailleCell>& cells, int row) {
  int n = 0;
  for (int c = 0; c < kCols; ++c) n += cells[static_cast<size_t>(row * kCols + c)].glyph != U' ';
  return n;
}

int Lit(const std::vector<BrailleCell>& cells) {
  int n = 0;
  for (const BrailleCell& c : cells) n += c.glyph != U' ';
  return n;
}

TEST(TerminalBrailleTest, AnEmptyScreenGivesBlankCells) {
  for (int height : {200, 350}) {
    OwnedImage screen = Filled(640, height, 0);
    std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 0);
    ASSERT_EQ(cells.size(), static_cast<size_t>(kCols * kRows));
    for (const BrailleCell& c : cells) {
      EXPECT_EQ(c, (BrailleCell{U' ', 0, false})) << height;
      if (!(c == BrailleCell{U' ', 0, false})) break;
    }
  }
  OwnedImage blue = Filled(640, 350, 1);
  EXPECT_EQ(Lit(EncodeBraille(blue.View(), kCols, kRows, 1)), 0) << "a blue background is blank too";
}

// A one-pixel line across the screen at pixel row y lights one dot row in
// every cell of one cell row: which one, for rows picked by hand where the
// 3.5-pixel dots of the 350-line screen fall.
TEST(TerminalBrailleTest, AOnePixelHorizontalLineSurvives) {
  struct Case {
    int height, y;
    int row;          // the cell row it shows in
    char32_t glyph;  // both dots of one dot row
  };
  const Case cases[] = {
      {200, 0, 0, U'\u2809'},   {200, 1, 0, U'\u2809'},   {200, 2, 0, U'\u2812'},
      {200, 7, 0, U'\u28c0'},   {200, 8, 1, U'\u2809'},   {200, 199, 24, U'\u28c0'},
      {350, 0, 0, U'\u2809'},   {350, 2, 0, U'\u2809'},   {350, 3, 0, U'\u2812'},
      {350, 6, 0, U'\u2812'},   {350, 7, 0, U'\u2824'},   {350, 9, 0, U'\u2824'},
      {350, 10, 0, U'\u28c0'},  {350, 13, 0, U'\u28c0'},  {350, 14, 1, U'\u2809'},
      {350, 349, 24, U'\u28c0'},
  };
  for (const Case& c : cases) {
    OwnedImage screen = Filled(640, c.height, 0);
    for (int x = 0; x < 640; ++x) screen.pixels[static_cast<size_t>(c.y * 640 + x)] = 14;
    std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 0);
    for (int col = 0; col < kCols; ++col) {
      const BrailleCell& cell = cells[static_cast<size_t>(c.row * kCols + col)];
      EXPECT_EQ(cell, (BrailleCell{c.glyph, 14, false})) << c.height << " lines, y " << c.y << ", col " << col;
      if (!(cell == BrailleCell{c.glyph, 14, false})) break;
    }
    EXPECT_EQ(Lit(cells), kCols) << c.height << " lines, y " << c.y << ": nothing else lit";
  }
  // And every pixel row, on both screens, lights a whole cell row.
  for (int height : {200, 350}) {
    for (int y = 0; y < height; ++y) {
      OwnedImage screen = Filled(640, height, 0);
      for (int x = 0; x < 640; ++x) screen.pixels[static_cast<size_t>(y * 640 + x)] = 15;
      std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 0);
      EXPECT_EQ(LitInRow(cells, y * kRows / height), kCols) << height << " lines, y " << y;
      EXPECT_EQ(Lit(cells), kCols) << height << " lines, y " << y;
    }
  }
}

TEST(TerminalBrailleTest, AOnePixelVerticalLineSurvives) {
  struct Case {
    int x;
    int col;
    char32_t glyph;  // the four dots of one dot column
  };
  const Case cases[] = {{0, 0, U'\u2847'}, {3, 0, U'\u2847'}, {4, 0, U'\u28b8'},
                        {7, 0, U'\u28b8'}, {8, 1, U'\u2847'}, {639, 79, U'\u28b8'}};
  for (int height : {200, 350}) {
    for (const Case& c : cases) {
      OwnedImage screen = Filled(640, height, 0);
      for (int y = 0; y < height; ++y) screen.pixels[static_cast<size_t>(y * 640 + c.x)] = 9;
      std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 0);
      for (int row = 0; row < kRows; ++row)
        EXPECT_EQ(cells[static_cast<size_t>(row * kCols + c.col)], (BrailleCell{c.glyph, 9, false}))
            << height << " lines, x " << c.x << ", row " << row;
      EXPECT_EQ(Lit(cells), kRows) << height << " lines, x " << c.x;
    }
    for (int x = 0; x < 640; ++x) {
      OwnedImage screen = Filled(640, height, 0);
      for (int y = 0; y < height; ++y) screen.pixels[static_cast<size_t>(y * 640 + x)] = 9;
      EXPECT_EQ(Lit(EncodeBraille(screen.View(), kCols, kRows, 0)), kRows) << height << ", x " << x;
    }
  }
}

// One cell of 8 x 8 pixels (a 640 x 200 screen on the 80 x 25 grid).
std::vector<BrailleCell> OneCell(const std::vector<std::string>& rows, uint8_t background = 0) {
  static OwnedImage image;
  image = FromRows(rows);
  return EncodeBraille(image.View(), 1, 1, background);
}

// In one cell the screen's counts are the cell's: of its colours the one
// with fewer pixels wins.
TEST(TerminalBrailleTest, TheCellTakesItsColourTheScreenHasFewestOf) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    uint8_t background;
    BrailleCell expected;
  };
  const Case cases[] = {
      {"the colour of fewer pixels",
       {"cccc0000", "cc000000", "00000000", "00000000", "00000000", "00000000", "00000000", "22200000"},
       0, {U'\u2841', 2, false}},
      {"a tie goes to the higher index",
       {"22220000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00009999"},
       0, {U'\u2881', 9, false}},
      {"background pixels do not count, whatever their number",
       {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "41111111"},
       1, {U'\u2840', 4, false}},
      {"one pixel lights its dot",
       {"00000000", "00000000", "00000000", "00000000", "00000000", "00000100", "00000000", "00000000"},
       0, {U'\u2820', 1, false}},
      {"all dots",
       {"ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff", "ffffffff"},
       0, {U'\u28ff', 15, false}},
  };
  for (const Case& c : cases) {
    std::vector<BrailleCell> cells = OneCell(c.rows, c.background);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], c.expected) << c.name;
  }
}

// A log-log graph: a dense grid in dark grey over the whole screen, and a
// thin curve in light blue across it. Every cell the curve passes through
// shows the curve's colour, though the grid has most of the pixels there;
// the cells of the grid alone keep the grid's.
TEST(TerminalBrailleTest, ACurveOverADenseGridKeepsItsColour) {
  OwnedImage screen = Filled(640, 350, 7);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (x % 6 == 0 || y % 5 == 0) screen.pixels[static_cast<size_t>(y * 640 + x)] = 8;
  std::vector<bool> crossed(kCols * kRows, false);
  for (int x = 100; x < 500; ++x) {
    const int y = 300 - (x - 100) * 250 / 400;
    screen.pixels[static_cast<size_t>(y * 640 + x)] = 9;
    crossed[static_cast<size_t>(y / 14 * kCols + x / 8)] = true;
  }
  const std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 7);
  int curve = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].colour, crossed[i] ? 9 : 8) << "cell " << i % kCols << ", " << i / kCols;
    curve += cells[i].colour == 9;
  }
  EXPECT_GE(curve, 50);
  const std::array<size_t, 16> counts = ColourCounts(screen.View(), kCols, kRows, 7);
  EXPECT_EQ(counts[7], 0u) << "the background does not count";
  EXPECT_EQ(counts[9], 400u);
  EXPECT_GT(counts[8], 50000u);
}

TEST(TerminalBrailleTest, TextCellsWinOverDots) {
  OwnedImage screen = Filled(640, 350, 0);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if ((x + y) % 5 == 0) screen.pixels[static_cast<size_t>(y * 640 + x)] = 10;
  std::vector<uint8_t> text(kCols * kRows, 0);
  text[0] = 1;                    // the title, top-left
  text[kCols + 5] = 1;
  text[kCols * kRows - 1] = 1;    // bottom-right
  std::vector<BrailleCell> cells = EncodeBraille(screen.View(), kCols, kRows, 0, text);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (text[i] != 0) {
      EXPECT_TRUE(cells[i].text) << i;
    } else {
      EXPECT_FALSE(cells[i].text) << i;
      EXPECT_NE(cells[i].glyph, U' ') << "dots everywhere else, " << i;
    }
  }
  OwnedImage empty = Filled(640, 350, 0);
  std::vector<BrailleCell> blank = EncodeBraille(empty.View(), kCols, kRows, 0, text);
  EXPECT_TRUE(blank[kCols + 5].text) << "text shows where the picture is empty too";
}

// ---- Sixel ----

TEST(TerminalSixelTest, SmallImagesByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::string expected;
  };
  const std::string start = "\x1bP0;1;0q\"1;1;";
  const Case cases[] = {
      {"2 x 2 checkerboard, white on black", {"f0", "0f"},
       start + "2;2#0;2;0;0;0#15;2;100;100;100#0A@$#15@A\x1b\\"},
      {"2 x 2 of one colour", {"44", "44"}, start + "2;2#4;2;67;0;0#4BB\x1b\\"},
      {"two bands and a repeat", {"44444444", "44444444", "44444444", "44444444", "44444444",
                                  "44444444", "44444444"},
       start + "8;7#4;2;67;0;0#4!8~-#4!8@\x1b\\"},
      {"three of a kind are sent as they are", {"222"}, start + "3;1#2;2;0;67;0#2@@@\x1b\\"},
      {"blank columns at the end are left out, not at the start", {"100"},
       start + "3;1#0;2;0;0;0#1;2;0;0;67#0?@@$#1@\x1b\\"},
      {"a colour missing from a band is skipped there",
       {"66", "00", "00", "00", "00", "00", "00"},
       start + "2;7#0;2;0;0;0#6;2;67;33;0#0}}$#6@@-#0@@\x1b\\"},
  };
  for (const Case& c : cases) {
    OwnedImage image = FromRows(c.rows);
    EXPECT_EQ(EncodeSixel(image.View()), c.expected) << c.name;
  }
  EXPECT_EQ(EncodeSixel(IndexedImage{}), "");
}

// ---- kitty ----

TEST(TerminalKittyTest, Base64AsTheStandardHasIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << text;
}

using namespace std::string_literals;

size_t Count(const std::string& haystack, std::string_view needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

// The payload of kitty strings, chunks joined, base64 undone and inflated.
std::string KittyRgb(const std::string& strings) {
  std::string text;
  for (size_t at = strings.find(';'); at != std::string::npos; at = strings.find(';', at)) {
    const size_t end = strings.find("\x1b\\", at);
    text += strings.substr(at + 1, end - at - 1);
    at = end;
  }
  std::string packed;
  int bits = 0, have = 0;
  for (char c : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* d = c == '=' ? nullptr : std::strchr(digits, c);
    if (d == nullptr) continue;
    bits = (bits << 6) | static_cast<int>(d - digits);
    have += 6;
    if (have >= 8) packed += static_cast<char>((bits >> (have -= 8)) & 0xff);
  }
  std::string rgb(1 << 22, '\0');
  uLongf size = rgb.size();
  if (uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK)
    return "<not a zlib stream>";
  rgb.resize(size);
  return rgb;
}

// The keys as the first string has them, and the pixels as RGB, compressed
// (o=z) in the payload.
TEST(TerminalKittyTest, SmallImagesGoCompressed) {
  OwnedImage checker = FromRows({"f0", "0f"});
  std::string sent = EncodeKitty(checker.View());
  EXPECT_EQ(sent.substr(0, sent.find(';')), "\x1b_Ga=T,f=24,o=z,s=2,v=2,q=2,C=1");
  // White is FF FF FF, black 00 00 00.
  EXPECT_EQ(KittyRgb(sent), "\xff\xff\xff\0\0\0\0\0\0\xff\xff\xff"s);
  EXPECT_EQ(Count(sent, "\x1b_G"), 1u);
  OwnedImage red = Filled(1, 1, 4);  // AA 00 00
  sent = EncodeKitty(red.View(), {7, 80, 25, -1});
  EXPECT_EQ(sent.substr(0, sent.find(';')), "\x1b_Ga=T,f=24,o=z,s=1,v=1,i=7,c=80,r=25,z=-1,q=2,C=1");
  EXPECT_EQ(KittyRgb(sent), "\xaa\0\0"s);
  OwnedImage brown = Filled(2, 1, 6);  // AA 55 00
  EXPECT_EQ(KittyRgb(EncodeKitty(brown.View())), "\xaa\x55\0\xaa\x55\0"s);
  EXPECT_EQ(EncodeKitty(IndexedImage{}), "");
}

// A whole screen of the same few colours takes a small part of its raw
// size: 640 x 350 pixels are 672,000 bytes of RGB, 896,000 in base64.
TEST(TerminalKittyTest, AScreenIsAFewKilobytes) {
  OwnedImage screen = Filled(640, 350, 7);
  for (int x = 0; x < 640; x += 64)
    for (int y = 0; y < 350; ++y) screen.pixels[static_cast<size_t>(y * 640 + x)] = 8;
  const std::string sent = EncodeKitty(screen.View(), {1, 80, 25, -1});
  EXPECT_LT(sent.size(), 20000u);
  const std::string rgb = KittyRgb(sent);
  ASSERT_EQ(rgb.size(), 640u * 350 * 3);
  EXPECT_EQ(rgb.substr(0, 6), "\x55\x55\x55\xaa\xaa\xaa");
}

// A payload longer than one string goes in chunks of 4096 characters; every
// chunk says q=2, so that no terminal answers any, and the first alone has
// the keys. Noise keeps the compressed pixels long.
TEST(TerminalKittyTest, LongImagesGoInChunksOf4096) {
  OwnedImage noise = Filled(100, 100, 0);
  uint32_t seed = 12345;
  for (uint8_t& p : noise.pixels) {
    seed = seed * 1103515245u + 12345u;
    p = static_cast<uint8_t>((seed >> 16) & 15);
  }
  const std::string sent = EncodeKitty(noise.View(), {3, 0, 0});
  std::vector<std::string> strings;
  for (size_t at = 0; at < sent.size();) {
    ASSERT_EQ(sent.compare(at, 3, "\x1b_G"), 0) << "a string at " << at;
    const size_t end = sent.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    strings.push_back(sent.substr(at + 3, end - at - 3));
    at = end + 2;
  }
  ASSERT_GE(strings.size(), 3u) << "noise needs several chunks";
  EXPECT_EQ(strings.front().substr(0, strings.front().find(';')), "a=T,f=24,o=z,s=100,v=100,i=3,q=2,C=1,m=1");
  for (size_t k = 1; k < strings.size(); ++k)
    EXPECT_EQ(strings[k].substr(0, strings[k].find(';')), k + 1 < strings.size() ? "m=1,q=2" : "m=0,q=2") << k;
  for (size_t k = 0; k + 1 < strings.size(); ++k)
    EXPECT_EQ(strings[k].size() - strings[k].find(';') - 1, 4096u) << "chunk " << k;
  const std::string rgb = KittyRgb(sent);
  ASSERT_EQ(rgb.size(), 100u * 100 * 3);
  EXPECT_EQ(rgb.substr(0, 3), std::string(reinterpret_cast<const char*>(&pc::kPalette[noise.pixels[0]]), 3));
}

}  // namespace
}  // namespace frontends::terminal
