// Pages as a PDF document, through cairo's PDF surface: text stays text in
// a monospaced font (DejaVu Sans Mono, found through fontconfig), so it can
// be searched and copied; each character sits where the printer would have
// put it, narrower in condensed print. A bit image is an image of its own
// dots, shown at its own resolution (1/dpiX by 1/72 inch a dot).
#pragma once

#include <string>
#include <vector>

#include "output/EscpPages.h"

namespace output {

// The document of `pages`; false with `error` set when cairo fails.
bool RenderPdf(const std::vector<Page>& pages, PageSize size, std::string& pdf, std::string& error);

}  // namespace output
