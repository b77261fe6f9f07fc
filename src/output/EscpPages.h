// The pages a job's printer bytes make: a small interpreter of the ESC/P
// codes the program sends to a 9-pin Epson printer (or, with /IBMPRO, an
// IBM Proprinter), placing text and bit images on pages of a given size the
// way the printer would put them on paper.
//
// Understood: CR, LF, FF, BS, HT (every 8 columns); condensed print
// (SI or ESC SI on, DC2 off); ESC 0 / ESC 1 / ESC 2 / ESC 3 n / ESC A n
// (line spacing; with the Proprinter ESC A n only stores n/72 inch and the
// next ESC 2 puts it in force); the bit images ESC K, ESC L, ESC Y, ESC Z
// and ESC * m; ESC @ (reset). Any other ESC code is passed over with the
// byte after it. Bytes 32-126 and 128-255 print as code page 437.
//
// All lengths are in points (1/72 inch) from the page's top left corner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace output {

enum class PrinterModel { kEpson, kProprinter };

enum class Paper { kLetter, kA4 };

struct PageSize {
  double width = 612;   // Letter: 8.5 x 11 inches
  double height = 792;
};
PageSize SizeOf(Paper paper);

// Characters per inch of pica and of condensed print.
inline constexpr double kPicaCpi = 10.0;
inline constexpr double kCondensedCpi = 17.16;
// The printable line: 8 inches, as on a 9-pin printer's 80 pica columns.
inline constexpr double kLineWidth = 8 * 72.0;
// The unprintable margins at the top and bottom of a sheet.
inline constexpr double kTopMargin = 18.0;
inline constexpr double kBottomMargin = 18.0;

// One run of characters printed one after another on a line.
struct TextRun {
  double x = 0;           // the left edge of its first character
  double y = 0;           // the top of the line it is printed on
  double cpi = kPicaCpi;  // its pitch
  std::string text;       // UTF-8
};

// Bit-image bands printed one under another, joined into one picture.
// Each dot is 1/dpiX inch wide and 1/72 inch high.
struct BitImage {
  double x = 0;
  double y = 0;   // the top of its first band
  int dpiX = 120;
  int width = 0;  // in dots
  int height = 0;
  std::vector<uint8_t> dots;  // width * height, row by row: 1 where a dot prints

  bool Dot(int col, int row) const { return dots[static_cast<size_t>(row * width + col)] != 0; }
};

struct Page {
  std::vector<TextRun> text;
  std::vector<BitImage> images;
};

// The pages of a whole job. A page is ended by a form feed, or when the
// next line would pass the bottom margin (the printer goes on over the
// perforation); a form feed on a page that nothing was printed on and
// whose head has not moved makes no page. A job that prints nothing at all
// still gives one blank page (a form feed is a page out of the printer).
std::vector<Page> EscpPages(std::string_view job, PageSize size, PrinterModel model);

}  // namespace output
