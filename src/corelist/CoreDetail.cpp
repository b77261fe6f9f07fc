// The core detail screen: labels, values and its key table.
#include "corelist/CoreDetail.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "catalogue/CoreValues.h"
#include "catalogue/Values.h"
#include "corelist/CoreList.h"
#include "corelist/CoreStepping.h"
#include "db/Database.h"
#include "db/WindowArea.h"
#include "outlines/DrawOutline.h"
#include "outputmenu/OutputMenu.h"
#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "text/Text.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/HelpViewer.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace corelist {
using catalogue::AlToleranceText;
using catalogue::ToleranceText;
using catalogue::WeightText;
using state::CoreListState;

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 5;
constexpr int kNotesRow4Width = 73;  // columns 8-80
constexpr int kNotesRow5Width = 78;  // columns 1-78
const std::string kTaggedText = "*Tagged*";

// With a graphics display the screen is drawn over the graphics screen of
// that mode, the outline in the figure viewport under the values. The
// two-colour screen keeps the colours in force; the text layout and the
// sixteen-colour screen draw labels and values on black.
bool Graphics(const state::App& app) { return app.config.displayMode == 1 || app.config.displayMode == 2; }
bool OnCgaScreen(const state::App& app) { return app.config.displayMode == 1; }

// Back to the text screen before a key hands over to a text screen.
void TextScreen(state::App& app) {
  if (app.machine.InGraphics()) app.machine.SetMode(pc::VideoMode::Text);
}

// The colours the screen is cleared in, which its blanks keep: on the
// sixteen-colour screen the text colour on black, else the normal colours.
ui::Colours ClearedColours(const state::App& app) {
  return {app.look.fgColor, app.config.displayMode == 2 ? 0 : app.look.bgColor};
}

void LabelColours(state::App& app) {
  if (!OnCgaScreen(app)) ui::SetColor(app, app.look.fgColor, 0);
}

void ValueColours(state::App& app) {
  if (!OnCgaScreen(app)) ui::SetColor(app, app.look.hlColor, 0);
}

void PrintLabels(state::App& app) {
  ui::PrintAt(app, 1, 1, "RECORD");
  ui::PrintAt(app, 1, 14, "of ");
  // A fifth digit takes the blank of "of ".
  ui::PrintCount(app, 1, 17, app.db.coreCount, ui::FifthDigit::kLeft, ' ', ClearedColours(app));
  LabelColours(app);
  ui::PrintCount(app, 1, 58, app.cores.coreView.Selected(), ui::FifthDigit::kLeft, ' ', ClearedColours(app));
  app.machine.text.Print(" Records Selected");
  ui::PrintAt(app, 2, 1, "pn");
  ui::PrintAt(app, 3, 1, "Mfg");
  ui::PrintAt(app, 3, 28, "Material");
  ui::PrintAt(app, 3, 65, "Form");
  ui::PrintAt(app, 4, 1, "Notes:");
  ui::PrintAt(app, 6, 1, "Lm");
  ui::PrintAt(app, 6, 15, "cm");
  ui::PrintAt(app, 6, 28, "Dimensions(mm) Tol(%)");
  ui::PrintAt(app, 6, 54, "Dimensions(mm) Tol(%)");
  ui::PrintAt(app, 7, 1, "Ae");
  ui::PrintAt(app, 7, 15, "cm^2");
  ui::PrintAt(app, 8, 15, "cm^2 min");
  ui::PrintAt(app, 9, 1, "Ve");
  ui::PrintAt(app, 9, 15, "cm^3");
  ui::PrintAt(app, 10, 1, "Wt");
  ui::PrintAt(app, 10, 15, "grams");
  for (int i = 0; i < 4; ++i) {
    ui::PrintAt(app, 7 + i, 30, std::string(1, static_cast<char>('A' + i)));
    ui::PrintAt(app, 7 + i, 56, std::string(1, static_cast<char>('E' + i)));
  }
  ui::PrintAt(app, 11, 1, "Al");
  ui::PrintAt(app, 11, 15, " H / N^2");
  ui::PrintAt(app, 11, 50, "Window Area");
  ui::PrintAt(app, 11, 72, "cm^2");
  ui::PrintAt(app, 25, 1, "X,Page  F1-help  F2-Tag F3-browse F4-detail rcd  F5-delete  F7-Save F10-quit");
}

// The notes and the bobbin reference, broken over row 4 (from column 8 to
// the end of the row) and row 5, the rest of both rows blanked.
void PrintNotes(state::App& app) {
  db::ReadCoreNotes(app.db);
  std::string notes = app.db.coreText;
  if (app.db.core.bobbinNumber > 0) notes += "; Bobbin" + text::NumberText(app.db.core.bobbinNumber);
  const std::string first = notes.substr(0, std::min<size_t>(notes.size(), kNotesRow4Width));
  const std::string rest = notes.size() > kNotesRow4Width ? notes.substr(kNotesRow4Width) : "";
  ui::PrintAt(app, 4, 8, text::FitText(first, kNotesRow4Width));
  ui::PrintAt(app, 5, 1, text::FitText(rest, kNotesRow5Width));
}

// The text screen names the figure; a graphics screen draws it, unless it
// is the one drawn already.
void ShowFigure(state::App& app, int figure) {
  if (!Graphics(app)) {
    ui::PrintAt(app, 18, 36, figure == 0 ? text::FitText("No figure", 16) : text::FormatMask("Ref Figure: ####", figure));
    return;
  }
  state::OutlineState& st = app.outlines;
  if (figure == 0) {
    app.machine.Cls();
    st.lastFigure = 0;
    ui::PrintAt(app, 18, 36, "No figure      ");
  } else if (figure != st.lastFigure) {
    st.lastFigure = figure;
    outlines::DrawOutline(app, db::ReadFigure(app.db, figure));
    ui::PrintAt(app, 23, 2, text::FormatMask("FIGURE ##", figure));
  }
}

void ValueDisplay(state::App& app) {
  db::Database& d = app.db;
  ValueColours(app);
  const int entry = EntryAt(app, app.coreList.detailPosition);
  const int record = DetailRecord(app);
  db::ReadCore(d, record);
  // A fifth digit takes the blank after "RECORD".
  ui::PrintCount(app, 1, 8, record, ui::FifthDigit::kLeft, ' ', ClearedColours(app));
  ui::PrintAt(app, 1, 36, entry < 0 ? kTaggedText : std::string(kTaggedText.size(), ' '));
  db::ReadDimensions(d);

  const db::CoreRecord c = d.core;
  const db::DimensionRecord& dims = d.dimensions;
  db::ReadPartNumber(d);
  ui::PrintAt(app, 2, 5, text::FitText(d.coreText, 50));
  ui::PrintAt(app, 3, 5, text::FitText(d.codes.VendorName(c.matVendorCode), 18));
  ui::PrintAt(app, 3, 37, text::FitText(d.codes.TypeName(c.matTypeCode) + ", " + db::CoreMaterialName(d, c), 26));
  ui::PrintAt(app, 3, 70, text::FitText(d.codes.FormName(c.formCode), 9));
  PrintNotes(app);

  auto tolerance = [&](int i) { return ToleranceText(dims.dim[i], dims.tolPlus[i], dims.tolMinus[i]); };
  ui::PrintAt(app, 6, 6, catalogue::MaskedOrBlank(c.pathLength != 0, "###.##", c.pathLength / 100.0f));
  ui::PrintAt(app, 7, 6, catalogue::MaskedOrBlank(c.effectiveArea != 0, "###.###", c.effectiveArea / 1000.0f));
  ui::PrintAt(app, 8, 6, catalogue::MaskedOrBlank(c.minimumArea > 0, "###.###", c.minimumArea / 1000.0f));
  ui::PrintAt(app, 9, 6, catalogue::MaskedOrBlank(c.effectiveVolume != 0, "###.###", c.effectiveVolume / 100.0f));
  ui::PrintAt(app, 10, 6, WeightText(c.weight));
  for (int i = 0; i < 4; ++i) {
    ui::PrintAt(app, 7 + i, 33, tolerance(i));
    ui::PrintAt(app, 7 + i, 59, tolerance(4 + i));
  }
  ui::PrintAt(app, 11, 5, catalogue::MaskedOrBlank(c.inductanceFactor >= 1e-11f, "#.###^^^^", c.inductanceFactor));
  ui::PrintAt(app, 11, 24, AlToleranceText(c.alTolerancePlus, c.alToleranceMinus));
  ui::PrintAt(app, 11, 62, text::FormatMask("####.###", db::WindowArea(c, dims)));

  ShowFigure(app, c.figureNumber);
  LabelColours(app);
}

void FullRedisplay(state::App& app) {
  app.outlines.lastFigure = 0;
  ui::SetNormal(app);
  if (app.config.displayMode == 2) ui::SetColor(app, app.look.fgColor, 0);
  if (!outlines::OpenFigureScreen(app)) app.machine.text.Clear();
  app.machine.text.ShowCursor(false);
  PrintLabels(app);
  ValueDisplay(app);
}

// The previous position before detailPosition that holds a core; 0 if none.
int PreviousSelected(const state::App& app) {
  for (int p = app.coreList.detailPosition - 1; p >= 1; --p)
    if (EntryAt(app, p) != 0) return p;
  return 0;
}

}  // namespace

int DetailRecord(const state::App& app) {
  const int entry = EntryAt(app, app.coreList.detailPosition);
  return entry != 0 ? std::abs(entry) : app.coreList.detailPosition;
}

CoreListScreen CoreDetail(state::App& app) {
  CoreListState& st = app.coreList;
  FullRedisplay(app);
  for (;;) {
    const std::string key = ui::GetKey(app);
    if (key == keys::kUp || key == keys::kPgUp) {
      const int p = PreviousSelected(app);
      if (p > 0) st.detailPosition = p;
      else ui::ErrorBuzz(app);
      ValueDisplay(app);
    } else if (key == keys::kDown || key == keys::kPgDn || key == keys::kEnter || key == keys::kSpace) {
      st.scanPosition = st.detailPosition;
      NextSelected(app);
      if (st.scanPosition <= app.db.coreCount) st.detailPosition = st.scanPosition;
      else ui::ErrorBuzz(app);
      ValueDisplay(app);
    } else if (key == keys::kHome) {
      st.scanPosition = 0;
      NextSelected(app);
      if (st.scanPosition <= app.db.coreCount) {
        st.detailPosition = st.scanPosition;
      } else {
        st.detailPosition = 1;
        ui::ErrorBuzz(app);
      }
      ValueDisplay(app);
    } else if (key == keys::kEnd) {
      const int last = LastSelected(app);
      if (last > 0) {
        st.detailPosition = last;
      } else {
        st.detailPosition = app.db.coreCount;
        ui::ErrorBuzz(app);
      }
      ValueDisplay(app);
    } else if (key == keys::kF2) {
      const int entry = EntryAt(app, st.detailPosition);
      if (entry != 0) {
        ui::KeyClick(app);
        ValueColours(app);
        ui::PrintAt(app, 1, 36, entry > 0 ? kTaggedText : std::string(kTaggedText.size(), ' '));
        LabelColours(app);
        if (entry > 0) app.cores.coreView.Tag(st.detailPosition);
        else app.cores.coreView.Untag(st.detailPosition);
      }
    } else if (key == keys::kF4 || key == "R") {
      const ui::RecordNumberAnswer answer = ui::RecordNumberPrompt(app, app.db.coreCount, false);
      if (!answer.refused) st.detailPosition = answer.position;
      FullRedisplay(app);
    } else if (key == keys::kF5 || key == "D") {
      const int next = DropRecord(app, st.detailPosition);
      if (next == 0) {
        // The last selected core is gone: nothing is left to step through.
        TextScreen(app);
        ui::SetNormal(app);
        return CoreListScreen::kLeave;
      }
      st.detailPosition = next;
      FullRedisplay(app);
    } else if (key == "X") {
      if (app.db.materialCount == 0) {
        ui::ErrorBuzz(app);
      } else {
        TextScreen(app);
        ui::SetNormal(app);
        db::ReadCore(app.db, DetailRecord(app));
        const db::CoreRecord c = app.db.core;
        CrossReferenceToMaterial(app, c.matVendorCode, c.matTypeCode, c.matNameIndex);
        FullRedisplay(app);
      }
    } else if (key == keys::kF7 || key == "P") {
      TextScreen(app);
      app.output.outputScope = state::OutputScope::kOneCore;
      outputmenu::OutputMenu(app);
      FullRedisplay(app);
    } else if (key == keys::kF3) {
      TextScreen(app);
      ui::SetNormal(app);
      return CoreListScreen::kBrowse;
    } else if (key == keys::kF6) {
      st.scanPosition = 0;
      TextScreen(app);
      ui::SetNormal(app);
      return CoreListScreen::kCompare;
    } else if (key == keys::kF1) {
      TextScreen(app);
      ui::HelpViewer(app, kHelpTopic);
      FullRedisplay(app);
    } else if (key == keys::kEscape || key == keys::kF10) {
      TextScreen(app);
      ui::SetNormal(app);
      return CoreListScreen::kLeave;
    } else {
      ui::ErrorBuzz(app);
    }
  }
}

}  // namespace corelist
