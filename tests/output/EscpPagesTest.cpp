// The ESC/P interpreter over byte sequences: where text and bit images land
// on the pages, for the codes the program sends and the printers it sends
// them to.
#include "output/EscpPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/ScreenCopy.h"
#include "output/Sink.h"

namespace {

using output::EscpPages;
using output::Page;
using output::PrinterModel;

// Page sizes are in points, 72 to the inch, so the positions below can be added up in the same
// unit.
const output::PageSize kLetter = output::SizeOf(output::Paper::kLetter);
const output::PageSize kA4 = output::SizeOf(output::Paper::kA4);
constexpr double kLeft = (612 - 576) / 2.0;  // the 8-inch line centred on Letter
constexpr double kTop = 18;
// The advance of one character at 10 to the inch, 72 / 10 points. Eighty of them fill the
// 576-point line exactly.
constexpr double kPica = 7.2;
// The advance at 17.16 characters to the inch, about 4.196 points; 576 / 4.196 is 137.3, hence 137
// whole characters on a line.
constexpr double kCondensed = 72 / 17.16;

// Builds binary arguments from numbers. A zero byte stays in the string, where a literal converted
// to std::string would end at it.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// One run of text as the interpreter should report it: x and y in points with y growing down the
// page, and the pitch in characters per inch. A change of pitch or a move of the head begins a new
// run.
struct Expected {
  double x, y, cpi;
  std::string text;
};

// Literals are split after some escapes because a hex escape takes in all the hex digits that
// follow: "\x1BA" would be read as one number, not as ESC and the letter A.
TEST(EscpPages, TextRunsLandWhereThePrintHeadPutsThem) {
  const struct {
    const char* what;
    std::string job;
    PrinterModel model;
    // Offsets are line feeds added up in points. ESC 3 with 0x36 is 54/216 inch, so 18 points; ESC
    // 0 gives 9 and ESC 1 gives 7. The two ESC A cases differ by model: the Proprinter feeds 12,
    // 12 and then 8 once ESC 2 arrives, while the Epson feeds 8, 8 and then 12 because ESC 2
    // resets it.
    std::vector<Expected> runs;
  } cases[] = {
      {"lines of 1/6 inch", "AB\r\nCD", PrinterModel::kEpson,
       {{kLeft, kTop, 10, "AB"}, {kLeft, kTop + 12, 10, "CD"}}},
      {"condensed on and off, the head where it was", "\x1B\x0F" "AB\x12" "C", PrinterModel::kEpson,
       {{kLeft, kTop, 17.16, "AB"}, {kLeft + 2 * kCondensed, kTop, 10, "C"}}},
      {"SI alone is condensed too", "\x0F" "A", PrinterModel::kEpson, {{kLeft, kTop, 17.16, "A"}}},
      {"ESC A 8 is 8/72 inch at once", "\x1B" "A\x08\r\n\r\nX", PrinterModel::kEpson,
       {{kLeft, kTop + 16, 10, "X"}}},
      {"ESC 2 is back to 1/6 inch", "\x1B" "A\x08\x1B" "2\r\nX", PrinterModel::kEpson,
       {{kLeft, kTop + 12, 10, "X"}}},
      {"the Proprinter's ESC A waits for ESC 2", "\x1B" "A\x08\r\n\r\n\x1B" "2\r\nX", PrinterModel::kProprinter,
       {{kLeft, kTop + 12 + 12 + 8, 10, "X"}}},
      {"the same codes to the Epson", "\x1B" "A\x08\r\n\r\n\x1B" "2\r\nX", PrinterModel::kEpson,
       {{kLeft, kTop + 8 + 8 + 12, 10, "X"}}},
      {"ESC 3 n is n/216 inch", "\x1B" "3\x36\nX", PrinterModel::kEpson, {{kLeft, kTop + 18, 10, "X"}}},
      {"ESC 0 and ESC 1", "\x1B" "0\n\x1B" "1\nX", PrinterModel::kEpson, {{kLeft, kTop + 9 + 7, 10, "X"}}},
      {"LF keeps the column, CR goes back", "AB\nC\rD", PrinterModel::kEpson,
       {{kLeft, kTop, 10, "AB"}, {kLeft + 2 * kPica, kTop + 12, 10, "C"}, {kLeft, kTop + 12, 10, "D"}}},
      {"backspace", "AB\x08" "C", PrinterModel::kEpson, {{kLeft, kTop, 10, "AB"}, {kLeft + kPica, kTop, 10, "C"}}},
      {"a tab goes to the next eighth column", "A\tB", PrinterModel::kEpson, {{kLeft, kTop, 10, "A       B"}}},
      {"code page 437 turned into Unicode", "\xE6\xF8\xC9\xCD\xB3\x81", PrinterModel::kEpson,
       {{kLeft, kTop, 10, "µ°╔═│ü"}}},
      {"a code not interpreted is passed over with its argument", "\x1Bx\x01" "A\x07\x7F" "B",
       PrinterModel::kEpson, {{kLeft, kTop, 10, "AB"}}},
      {"ESC @ ends condensed print", "\x0F\x1B@A", PrinterModel::kEpson, {{kLeft, kTop, 10, "A"}}},
  };
  for (const auto& c : cases) {
    const std::vector<Page> pages = EscpPages(c.job, kLetter, c.model);
    // The counts are asserted before anything is indexed. A failure here ends the whole test, so
    // the cases after it are not run.
    ASSERT_EQ(pages.size(), 1u) << c.what;
    const auto& runs = pages[0].text;
    ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < runs.size(); ++i) {
      // Positions are sums of fractional advances and get a tolerance; the pitch is one of two
      // fixed values and must match exactly.
      EXPECT_NEAR(runs[i].x, c.runs[i].x, 1e-6) << c.what << " run " << i;
      EXPECT_NEAR(runs[i].y, c.runs[i].y, 1e-6) << c.what << " run " << i;
      EXPECT_EQ(runs[i].cpi, c.runs[i].cpi) << c.what << " run " << i;
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.what << " run " << i;
    }
  }
}

// The printable line is 8 inches: 80 pica or 137 condensed characters;
// the next one starts a new line, as on the printer.
TEST(EscpPages, ALinePastTheRightMarginGoesOnBelow) {
  // Each job is one character longer than the line holds, so exactly one "x" must move down, to
  // the left edge and one line of 12 points lower, without any CR or LF in the job.
  const struct {
    std::string job;
    size_t first;
  } cases[] = {{std::string(81, 'x'), 80}, {"\x0F" + std::string(138, 'x'), 137}};
  for (const auto& c : cases) {
    const auto pages = EscpPages(c.job, kLetter, PrinterModel::kEpson);
    ASSERT_EQ(pages[0].text.size(), 2u);
    EXPECT_EQ(pages[0].text[0].text.size(), c.first);
    EXPECT_EQ(pages[0].text[1].text, "x");
    EXPECT_NEAR(pages[0].text[1].x, kLeft, 1e-6);
    EXPECT_NEAR(pages[0].text[1].y, kTop + 12, 1e-6);
  }
}

TEST(EscpPages, FormFeedsAndFullPagesStartPages) {
  // Counts text runs per page. In these jobs a printed line is a single run, so the count is also
  // the number of lines.
  auto linesOf = [](const std::string& job, output::PageSize size) {
    std::vector<size_t> counts;
    for (const Page& p : EscpPages(job, size, PrinterModel::kEpson)) counts.push_back(p.text.size());
    return counts;
  };
  // Seventy lines are more than either paper takes. Letter has (792 - 2 * 18) / 12 = 63 lines,
  // leaving 7 for the second page; A4 has 805.9 / 12 = 67.2, so 67 and 3.
  std::string seventy;
  for (int i = 0; i < 70; ++i) seventy += "x\r\n";
  // Whether a form feed yields a blank page depends on what came before it. At the untouched top
  // of the first page with text following it adds none, but after "A", a feed and a LF the second
  // page counts as used, so the next feed puts it out blank. A zero in the expected counts is such
  // a page.
  const struct {
    const char* what;
    std::string job;
    output::PageSize size;
    std::vector<size_t> runsPerPage;
  } cases[] = {
      {"a form feed ends the page", "A\r\n\x0C\r\nB\r\n", kLetter, {1, 1}},
      {"the browse job's end: the last form feed makes no empty page", "A\x0C\r\n\x12\r\n", kLetter, {1}},
      {"a form feed at the top of an unused page makes none", "\x0C" "A", kLetter, {1}},
      {"two form feeds after text: a blank page between", "A\x0C\n\x0C" "B", kLetter, {1, 0, 1}},
      {"a form feed alone is a blank page out of the printer", "\x0C\r\n", kLetter, {0}},
      {"63 lines of 1/6 inch on Letter within its margins", seventy, kLetter, {63, 7}},
      {"67 on A4", seventy, kA4, {67, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.job, c.size), c.runsPerPage) << c.what;
  // A page begun over the perforation starts at the top margin.
  const auto pages = EscpPages(seventy, kLetter, PrinterModel::kEpson);
  EXPECT_NEAR(pages[1].text[0].y, kTop, 1e-6);
}

TEST(EscpPages, BitImageBandsOneUnderAnotherAreOnePicture) {
  // ESC L takes a column count, low byte first, then one byte per column with the top dot in the
  // high bit. Here 0x80 sets row 0 of column 0, 0x01 sets row 7 of column 1, and 0xFF fills column
  // 2.
  const std::string band1 = "\x1B" "L" + Bytes({3, 0, 0x80, 0x01, 0xFF});
  // One column shorter than the first band. Its 0x40 is row 1 of the band, which becomes row 8 + 1
  // = 9 of the joined picture.
  const std::string band2 = "\x1B" "L" + Bytes({2, 0, 0x40, 0x00});
  // At 8/72 inch a line the bands touch: one picture 3 dots wide, 16 high.
  auto pages = EscpPages("\x1B" "A\x08" + band1 + "\r\n" + band2 + "\r\n", kLetter, PrinterModel::kEpson);
  ASSERT_EQ(pages[0].images.size(), 1u);
  const output::BitImage& im = pages[0].images[0];
  EXPECT_NEAR(im.x, kLeft, 1e-6);
  EXPECT_NEAR(im.y, kTop, 1e-6);
  EXPECT_EQ(im.dpiX, 120);
  EXPECT_EQ(im.width, 3);
  EXPECT_EQ(im.height, 16);
  const struct {
    int col, row;
    bool dot;
  } dots[] = {{0, 0, true},  {0, 1, false}, {1, 7, true},   {1, 6, false}, {2, 0, true},
              {2, 7, true},  {0, 9, true},  {0, 8, false},  {1, 9, false}, {2, 9, false}};
  // Column 2 has no byte in the second band, so (2, 9) must read as no dot although the picture is
  // three columns wide.
  for (const auto& d : dots) EXPECT_EQ(im.Dot(d.col, d.row), d.dot) << d.col << "," << d.row;

  // At 1/6 inch a line they do not: two pictures, the second 12 points down.
  pages = EscpPages(band1 + "\r\n" + band2, kLetter, PrinterModel::kEpson);
  // A band is 8 points high, so a feed of 12 leaves a gap of 4 and the bands must not be joined.
  ASSERT_EQ(pages[0].images.size(), 2u);
  EXPECT_NEAR(pages[0].images[1].y, kTop + 12, 1e-6);

  // The densities: a band moves the head by its width; text goes on after it.
  const struct {
    std::string code;
    int dpi;
  } densities[] = {{"\x1BK", 60}, {"\x1BL", 120}, {"\x1BY", 120}, {"\x1BZ", 240},
                   {"\x1B*" + Bytes({0}), 60}, {"\x1B*" + Bytes({3}), 240}, {"\x1B*" + Bytes({5}), 72}};
  for (const auto& d : densities) {
    pages = EscpPages(d.code + Bytes({6, 0, 1, 2, 3, 4, 5, 6}) + "A", kLetter, PrinterModel::kEpson);
    ASSERT_EQ(pages[0].images.size(), 1u) << d.dpi;
    EXPECT_EQ(pages[0].images[0].dpiX, d.dpi);
    EXPECT_EQ(pages[0].images[0].width, 6);
    ASSERT_EQ(pages[0].text.size(), 1u);
    // Six columns at 60 dots to the inch move the head 7.2 points, at 240 only 1.8.
    EXPECT_NEAR(pages[0].text[0].x, kLeft + 6 * 72.0 / d.dpi, 1e-6) << d.dpi;
  }
  // A band cut short at the end of the job takes what there is.
  pages = EscpPages("\x1BL" + Bytes({10, 0, 0xFF}), kLetter, PrinterModel::kEpson);
  ASSERT_EQ(pages[0].images.size(), 1u);
  // The count announces ten columns but a single data byte follows, so the width comes from the
  // data.
  EXPECT_EQ(pages[0].images[0].width, 1);
  // Here the job ends inside the count itself: no picture results, but there is still a page to
  // index.
  EXPECT_EQ(EscpPages("\x1BL\x05", kLetter, PrinterModel::kEpson)[0].images.size(), 0u);
}

// The program's own screen copy, for either printer: one picture of all its
// bands, a dot wherever the pixel differs from the background.
TEST(EscpPages, AScreenCopyIsOnePictureOfItsPixels) {
  output::PixelSource pixels;
  pixels.width = 640;
  pixels.height = 40;
  // Background is 0. The set pixels are a vertical line at x = 2, a horizontal line at y = 9 and
  // one lone pixel, so a shift in either direction shows up.
  pixels.at = [](int x, int y) { return (x == 2 || y == 9 || (x == 626 && y == 33)) ? 15 : 0; };
  for (int model : {1, 2}) {
    output::StringSink sink;
    ASSERT_TRUE(output::ScreenCopy(sink, pixels, 34, model));
    // Text before and after the copy shows that the picture neither swallows its neighbours nor
    // breaks the page.
    const auto pages = EscpPages("Figure 1\r\n" + sink.Bytes() + "After\r\n", kLetter,
                                 model == 2 ? PrinterModel::kProprinter : PrinterModel::kEpson);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].images.size(), 1u) << model;
    const output::BitImage& im = pages[0].images[0];
    EXPECT_EQ(im.width, output::kBandBytes);
    EXPECT_EQ(im.height, 40);  // the bands of y = 2, 10, 18, 26, 34
    // Pixel (x, y) is dot (x + 98, y - 2).
    EXPECT_TRUE(im.Dot(2 + 98, 5));
    EXPECT_TRUE(im.Dot(300 + 98, 9 - 2));
    EXPECT_FALSE(im.Dot(300 + 98, 8 - 2));
    // Row 31 is the bottom row of the fourth band (y = 26 to 33), which checks the bit order at a
    // band's lower edge.
    EXPECT_TRUE(im.Dot(626 + 98, 33 - 2));
    // Dot 97 would be pixel x = -1. Row 7 carries the horizontal line, so this proves that the
    // line does not run into the margin left of the screen.
    EXPECT_FALSE(im.Dot(97, 7));
    // After the copy the line spacing is 1/6 inch again.
    ASSERT_EQ(pages[0].text.size(), 2u);
    const double after = pages[0].text[1].y;
    // The same job with one more line end. "After" must move by 12 points; had the copy left its
    // 8-point band spacing in force, it would move by 8.
    const auto more = EscpPages("Figure 1\r\n" + sink.Bytes() + "\r\nAfter\r\n", kLetter,
                                model == 2 ? PrinterModel::kProprinter : PrinterModel::kEpson);
    EXPECT_NEAR(more[0].text[1].y - after, 12, 1e-6) << model;
  }
}

TEST(EscpPages, APaperSizeIsItsOwn) {
  EXPECT_NEAR(kLetter.width, 612, 1e-6);
  EXPECT_NEAR(kLetter.height, 792, 1e-6);
  // Millimetres to points, about 595.28 by 841.89, which is why the tolerance is wider than for
  // Letter.
  EXPECT_NEAR(kA4.width, 210 / 25.4 * 72, 1e-3);
  EXPECT_NEAR(kA4.height, 297 / 25.4 * 72, 1e-3);
  // The line is centred on the sheet.
  const auto a4 = EscpPages("A", kA4, PrinterModel::kEpson);
  EXPECT_NEAR(a4[0].text[0].x, (kA4.width - 576) / 2, 1e-6);
}

}  // namespace
