// The ESC/P interpreter: a print head moving over pages.
#include "output/EscpPages.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "pc/Cp437.h"

namespace output {

PageSize SizeOf(Paper paper) {
  if (paper == Paper::kA4) return {595.2756, 841.8898};  // 210 x 297 mm
  return {612, 792};
}

namespace {

constexpr unsigned char kEsc = 27;

// The head, the line spacing and the page being printed.
class Head {
 public:
  Head(PageSize size, PrinterModel model)
      : size_(size), model_(model), left_((size.width - kLineWidth) / 2), x_(left_), y_(kTopMargin) {}

  void Run(std::string_view job);
  std::vector<Page> Finish();

 private:
  double Pitch() const { return 72.0 / (condensed_ ? kCondensedCpi : kPicaCpi); }
  double Right() const { return left_ + kLineWidth + 0.01; }
  void Print(unsigned char c);
  void CarriageReturn() {
    x_ = left_;
    run_ = nullptr;
  }
  void LineFeed();
  void FormFeed();
  void NewPage();
  // The code after ESC at `i` (the byte after ESC); answers the index past it.
  size_t Escape(std::string_view job, size_t i);
  void Graphics(std::string_view dots, int dpi);
  void Reset() {
    condensed_ = false;
    spacing_ = 12;
    stored_ = 12;
  }

  PageSize size_;
  PrinterModel model_;
  double left_;
  double x_, y_;
  bool condensed_ = false;
  double spacing_ = 12;  // points per line feed
  double stored_ = 12;   // the Proprinter's ESC A spacing, waiting for ESC 2
  Page page_;
  bool marked_ = false;  // anything printed on page_
  bool moved_ = false;   // the head left the top of page_
  TextRun* run_ = nullptr;
  std::vector<Page> pages_;
};

void Head::Run(std::string_view job) {
  for (size_t i = 0; i < job.size();) {
    const auto c = static_cast<unsigned char>(job[i++]);
    switch (c) {
      case '\r': CarriageReturn(); break;
      case '\n': LineFeed(); break;
      case '\f': FormFeed(); break;
      case 8:
        x_ = std::max(left_, x_ - Pitch());
        run_ = nullptr;
        break;
      case '\t': {
        const double tab = 8 * Pitch();
        const double next = left_ + (static_cast<int>((x_ - left_) / tab + 1e-6) + 1) * tab;
        while (x_ + 1e-6 < next && x_ + Pitch() <= Right()) Print(' ');
        break;
      }
      case 15: condensed_ = true; run_ = nullptr; break;
      case 18: condensed_ = false; run_ = nullptr; break;
      case kEsc: i = Escape(job, i); break;
      default:
        if (c >= 32 && c != 127) Print(c);
    }
  }
}

void Head::Print(unsigned char c) {
  if (x_ + Pitch() > Right()) {  // past the right margin: the printer starts a new line
    CarriageReturn();
    LineFeed();
  }
  if (!run_) {
    page_.text.push_back({x_, y_, condensed_ ? kCondensedCpi : kPicaCpi, {}});
    run_ = &page_.text.back();
  }
  run_->text += pc::cp437::EncodeUtf8(pc::cp437::ToUnicode(c));
  x_ += Pitch();
  if (c != ' ') marked_ = true;
}

void Head::LineFeed() {
  run_ = nullptr;
  y_ += spacing_;
  moved_ = true;
  // The next line would not fit above the bottom margin: over the perforation.
  if (y_ + std::max(spacing_, 12.0) > size_.height - kBottomMargin + 0.01) NewPage();
}

void Head::FormFeed() {
  CarriageReturn();
  if (marked_ || moved_) NewPage();
}

void Head::NewPage() {
  pages_.push_back(std::move(page_));
  page_ = Page{};
  run_ = nullptr;
  marked_ = moved_ = false;
  y_ = kTopMargin;
}

size_t Head::Escape(std::string_view job, size_t i) {
  if (i >= job.size()) return i;
  const auto code = static_cast<unsigned char>(job[i++]);
  auto arg = [&](size_t k) { return i + k < job.size() ? static_cast<unsigned char>(job[i + k]) : 0; };
  auto graphics = [&](size_t at, int dpi) {  // n1 n2 at `at`, then the dots
    if (i + at + 2 > job.size()) return job.size();
    const size_t n = arg(at) + 256u * arg(at + 1);
    const size_t start = i + at + 2;
    const size_t end = std::min(job.size(), start + n);
    Graphics(job.substr(start, end - start), dpi);
    return end;
  };
  switch (code) {
    case 15: condensed_ = true; run_ = nullptr; return i;
    case '0': spacing_ = 9; return i;
    case '1': spacing_ = 7; return i;
    case '2': spacing_ = model_ == PrinterModel::kProprinter ? stored_ : 12; return i;
    case '3': spacing_ = arg(0) / 3.0; return i + 1;
    case 'A':
      if (model_ == PrinterModel::kProprinter)
        stored_ = arg(0);
      else
        spacing_ = arg(0);
      return i + 1;
    case '@': Reset(); return i;
    case 'K': return graphics(0, 60);
    case 'L': return graphics(0, 120);
    case 'Y': return graphics(0, 120);
    case 'Z': return graphics(0, 240);
    case '*': {
      static constexpr int kDensity[] = {60, 120, 120, 240, 80, 72, 90};
      const unsigned m = arg(0);
      return graphics(1, m < std::size(kDensity) ? kDensity[m] : 120);
    }
    default: return i + 1;  // an argument of a code not interpreted
  }
}

// One band of 8-dot columns at the head, bit 7 the top dot. A band right
// under the last one of the page's last picture, at the same place and
// density, joins that picture.
void Head::Graphics(std::string_view dots, int dpi) {
  run_ = nullptr;
  const double room = (Right() - x_) * dpi / 72.0;
  const int width = static_cast<int>(std::min<double>(static_cast<double>(dots.size()), std::max(0.0, room)));
  BitImage* image = page_.images.empty() ? nullptr : &page_.images.back();
  if (!image || image->dpiX != dpi || std::abs(image->x - x_) > 0.01 ||
      std::abs(image->y + image->height - y_) > 0.01) {
    page_.images.push_back({x_, y_, dpi, 0, 0, {}});
    image = &page_.images.back();
  }
  // Widen the picture to the widest band, then add 8 rows.
  const int newWidth = std::max(image->width, width);
  if (newWidth != image->width) {
    std::vector<uint8_t> wider(static_cast<size_t>(newWidth * image->height), 0);
    for (int r = 0; r < image->height; ++r)
      std::copy_n(image->dots.begin() + r * image->width, image->width, wider.begin() + r * newWidth);
    image->dots = std::move(wider);
    image->width = newWidth;
  }
  const int top = image->height;
  image->height += 8;
  image->dots.resize(static_cast<size_t>(image->width * image->height), 0);
  for (int col = 0; col < width; ++col) {
    const auto byte = static_cast<unsigned char>(dots[static_cast<size_t>(col)]);
    for (int bit = 0; bit < 8; ++bit)
      if (byte & (0x80 >> bit)) {
        image->dots[static_cast<size_t>((top + bit) * image->width + col)] = 1;
        marked_ = true;
      }
  }
  x_ += static_cast<double>(dots.size()) * 72.0 / dpi;
}

std::vector<Page> Head::Finish() {
  if (marked_ || pages_.empty()) NewPage();
  return std::move(pages_);
}

}  // namespace

std::vector<Page> EscpPages(std::string_view job, PageSize size, PrinterModel model) {
  Head head(size, model);
  head.Run(job);
  return head.Finish();
}

}  // namespace output
