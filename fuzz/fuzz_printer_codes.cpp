// The printer-code interpreter behind the PDF output on any job. Byte 0
// picks the printer (bit 0: the Proprinter) and the paper (bit 1: A4); the
// rest is the job. Everything it places stays on the paper: every text run
// and bit image inside the sheet, text inside the printable line, every
// image's dots as many as its size says (an image without dots marks no
// place). The job is read from a buffer of
// exactly its length, so a read past its end is the sanitizer's to report.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "output/EscpPages.h"

namespace {

size_t CodePoints(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void CheckPage(const output::Page& page, output::PageSize size) {
  constexpr double kSlack = 0.02;
  const double left = (size.width - output::kLineWidth) / 2;
  for (const output::TextRun& run : page.text) {
    if (run.cpi != output::kPicaCpi && run.cpi != output::kCondensedCpi) fuzzsupport::Fail("a text run of an unknown pitch");
    const double right = run.x + static_cast<double>(CodePoints(run.text)) * 72.0 / run.cpi;
    if (run.x < left - kSlack || right > left + output::kLineWidth + kSlack)
      fuzzsupport::Fail("a text run outside the printable line");
    if (run.y < 0 || run.y + 12 > size.height + kSlack) fuzzsupport::Fail("a text run below or above the sheet");
  }
  for (const output::BitImage& image : page.images) {
    if (image.width < 0 || image.height < 0 || image.dpiX <= 0) fuzzsupport::Fail("a bit image of no size");
    if (image.dots.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
      fuzzsupport::Fail("a bit image whose dots are not its width by its height");
    // A band begun past the right margin prints nothing and leaves an image
    // without dots where the head stood; only dots are held to the sheet.
    if (image.width == 0) continue;
    const double right = image.x + image.width * 72.0 / image.dpiX;
    if (image.x < 0 || right > size.width + kSlack) fuzzsupport::Fail("a bit image wider than the sheet");
    if (image.y < 0 || image.y + image.height > size.height + kSlack) fuzzsupport::Fail("a bit image off the sheet");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto model = (data[0] & 1) ? output::PrinterModel::kProprinter : output::PrinterModel::kEpson;
  const output::PageSize paper = output::SizeOf((data[0] & 2) ? output::Paper::kA4 : output::Paper::kLetter);
  const size_t length = size - 1;
  std::unique_ptr<char[]> job(new char[length == 0 ? 1 : length]);
  if (length) std::memcpy(job.get(), data + 1, length);
  const std::vector<output::Page> pages = output::EscpPages(std::string_view(job.get(), length), paper, model);
  if (pages.empty()) fuzzsupport::Fail("a job gave no page");
  for (const output::Page& page : pages) CheckPage(page, paper);
  return 0;
}
