// The statistics screen: how many cores of the current selection fall on
// each vendor, form factor and material type (page 1) and on each outline
// figure (page 2).
//
// The counts come from the one-byte columns of index.db only; no core record
// is read. Every non-zero position of coreView counts, tagged ones (negative
// entries) included, for the record its entry names. A code outside the
// codes in use is not counted anywhere, so a damaged index shows as totals
// that fall short rather than as a wrong row.
#include "stats/StatisticsScreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/App.h"
#include "text/FormatMask.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

namespace stats {

namespace {

// Page 2 shows its figures in columns of this many rows (rows 2-22), four
// columns side by side; the screen has room for no more.
constexpr int kFigureRows = 21;
constexpr int kFigureColumns = 4;

// Counts per code of one index column over the non-zero positions of
// coreView; `counts` has one entry per code in use.
void CountColumn(const state::App& app, const std::vector<uint8_t>& codes, std::vector<int>& counts) {
  const catalogue::ViewList& view = app.cores.coreView;
  for (int p = view.NextAfter(0); p <= view.Size(); p = view.NextAfter(p)) {
    const size_t r = static_cast<size_t>(view.Record(p));
    if (r > codes.size()) continue;
    const size_t code = codes[r - 1];
    if (code < counts.size()) ++counts[code];
  }
}

// A count in the highlight colour when there is anything to count, in the
// normal colour otherwise.
void SetCountColours(state::App& app, int count) {
  if (count > 0)
    ui::SetHighlight(app);
  else
    ui::SetNormal(app);
}

// A "####" count in its colours, a fifth digit in the blank column before
// the field; leaves the normal colour set.
void PrintCount(state::App& app, int row, int col, int count) {
  SetCountColours(app, count);
  ui::PrintCount(app, row, col, count);
  ui::SetNormal(app);
}

void DrawVendorsFormsTypes(state::App& app, const std::vector<int>& vendors,
                           const std::vector<int>& forms, const std::vector<int>& types) {
  pc::TextScreen& s = app.machine.text;
  const db::CodeTables& codes = app.db.codes;
  for (int v = 0; v < db::kVendorCount; ++v) {
    ui::SetNormal(app);
    ui::PrintAt(app, 2 + v, 1, codes.VendorName(v));
    s.TabTo(20);
    PrintCount(app, 2 + v, 20, vendors[static_cast<size_t>(v)]);
  }
  for (int f = 0; f < db::kFormCount; ++f) {
    const bool left = f <= 18;
    const int row = left ? 2 + f : f - 17;
    ui::PrintAt(app, row, left ? 28 : 43, codes.FormName(f));
    PrintCount(app, row, left ? 38 : 53, forms[static_cast<size_t>(f)]);
  }
  for (int t = 0; t < db::kTypeCount; ++t) {
    ui::PrintAt(app, 2 + t, 60, codes.TypeName(t));
    // " ####": the mask's own blank takes a fifth digit.
    SetCountColours(app, types[static_cast<size_t>(t)]);
    ui::PrintAt(app, 2 + t, 74, ui::CountText(types[static_cast<size_t>(t)], 5));
    ui::SetNormal(app);
  }
}

void DrawPage1Heading(state::App& app) {
  pc::TextScreen& s = app.machine.text;
  ui::SetNormal(app);
  s.Clear();
  s.ShowCursor(false);
  ui::SetInverse(app);
  s.Locate(1, 1);
  s.TabTo(5);
  s.Print("Vendor");
  s.TabTo(18);
  s.Print("Cores");
  s.TabTo(39);
  s.Print("Form Factors");
  s.TabTo(64);
  s.Print("Materials");
  s.TabTo(78);
  ui::SetNormal(app);
  ui::PrintCount(app, 24, 35, app.cores.coreView.Selected());  // a fifth digit takes column 34
  s.Print(" Cores");
}

void DrawPage2(state::App& app, const std::vector<int>& figures) {
  pc::TextScreen& s = app.machine.text;
  ui::SetNormal(app);
  s.Clear();
  s.ShowCursor(false);
  ui::SetInverse(app);
  s.Locate(1, 1);
  s.Print("Figure Nbr Cores" + std::string(10, ' ') + "Fig Cores" + std::string(12, ' ') + "Fig Cores");
  s.TabTo(68);
  s.Print("Fig Cores");
  s.TabTo(77);
  ui::SetNormal(app);

  // Figure 0 (cores without an outline) is counted but has no place here.
  const int shown = std::min(static_cast<int>(figures.size()) - 1, kFigureRows * kFigureColumns);
  for (int f = 1; f <= shown; ++f) {
    const int k = f - 1;
    const int row = 2 + k % kFigureRows;
    const int col = 8 + 20 * (k / kFigureRows);
    const int count = figures[static_cast<size_t>(f)];
    if (count > 0)
      ui::SetHighlight(app);
    else
      ui::SetNormal(app);
    // "##  ####": a fifth digit of the count takes the second blank.
    ui::PrintAt(app, row, col, text::FormatMask("## ", f) + ui::CountText(count, 5));
  }
  ui::SetNormal(app);
}

// Waits for a fresh key on row 25; keys typed while the counts were taken do
// not count.
void Pause(state::App& app) {
  ui::SetNormal(app);
  ui::FlushKeys(app);
  ui::AnyKeyPrompt(app, 25);
}

}  // namespace

void StatisticsScreen(state::App& app) {
  std::vector<int> vendors(db::kVendorCount, 0);
  std::vector<int> types(db::kTypeCount, 0);
  std::vector<int> forms(db::kFormCount, 0);
  std::vector<int> figures(static_cast<size_t>(std::max(app.db.figureCount, 0)) + 1, 0);

  DrawPage1Heading(app);
  const auto columns = db::ReadIndexColumns(app.db);
  CountColumn(app, columns[0], vendors);
  CountColumn(app, columns[1], types);
  CountColumn(app, columns[2], forms);
  CountColumn(app, columns[3], figures);
  DrawVendorsFormsTypes(app, vendors, forms, types);
  Pause(app);

  DrawPage2(app, figures);
  Pause(app);
}

}  // namespace stats
