// The PDF document of printed pages.
#include "output/PdfPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>

namespace output {

namespace {

// The height of a character and its baseline below the top of the line: a
// 9-pin printer's capitals are 7 dots (7/72 inch) high, its descenders
// reach 2 dots lower.
constexpr double kCharHeight = 10.0;
constexpr double kBaseline = 7.5;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

// The font's advance for a size of 1: the monospaced width of a character.
double UnitAdvance(cairo_t* cr) {
  cairo_set_font_size(cr, 1.0);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "M", &ext);
  return ext.x_advance > 0 ? ext.x_advance : 0.6;
}

void DrawText(cairo_t* cr, const TextRun& run, double unitAdvance) {
  cairo_matrix_t m;
  // The width that makes the advance the pitch; the height as printed.
  cairo_matrix_init_scale(&m, 72.0 / run.cpi / unitAdvance, kCharHeight);
  cairo_set_font_matrix(cr, &m);
  cairo_move_to(cr, run.x, run.y + kBaseline);
  cairo_show_text(cr, run.text.c_str());
}

void DrawImage(cairo_t* cr, const BitImage& image) {
  if (image.width <= 0 || image.height <= 0) return;
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int row = 0; row < image.height; ++row) {
    auto* pixels = reinterpret_cast<uint32_t*>(data + row * stride);
    for (int col = 0; col < image.width; ++col) pixels[col] = image.Dot(col, row) ? 0x000000u : 0xFFFFFFu;
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_save(cr);
  cairo_translate(cr, image.x, image.y);
  cairo_scale(cr, 72.0 / image.dpiX, 1.0);
  cairo_set_source_surface(cr, surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool RenderPdf(const std::vector<Page>& pages, PageSize size, std::string& pdf, std::string& error) {
  pdf.clear();
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
      cairo_pdf_surface_create_for_stream(Append, &pdf, size.width, size.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "corvane");
  std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
  std::unique_ptr<cairo_font_options_t, CairoDeleter> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr.get(), options.get());
  cairo_select_font_face(cr.get(), kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const double unitAdvance = UnitAdvance(cr.get());

  for (const Page& page : pages) {
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const BitImage& image : page.images) DrawImage(cr.get(), image);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const TextRun& run : page.text) DrawText(cr.get(), run, unitAdvance);
    cairo_show_page(cr.get());
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  surface.reset();
  // A print job is seldom: cairo's font caches and fontconfig's
  // configuration are let go after each, so that nothing of them outlives
  // the job (memory checkers see none of their allocations left over).
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("PDF: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace output
