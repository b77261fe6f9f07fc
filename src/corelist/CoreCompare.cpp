// The core compare view: bands, legend and its key table.
#include "corelist/CoreCompare.h"

#include <cstdlib>
#include <string>

#include "catalogue/CoreValues.h"
#include "corelist/CoreList.h"
#include "corelist/CoreStepping.h"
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
using catalogue::WeightText;
using state::CoreListState;

namespace {

namespace keys = pc::keys;

constexpr int kHelpTopic = 7;
constexpr int kBlockWidth = 78;

// The band colours as foreground and background; kPaper stands for the
// configured background colour.
constexpr int kPaper = -1;
struct Band {
  int fg;
  int bg;
};
constexpr Band kBlueBand{7, 1};
constexpr Band kGreenBand{kPaper, 2};
constexpr Band kRedBand{7, 4};
constexpr Band kGreyBand{0, 7};

void PrintBand(state::App& app, Band band, std::string_view text) {
  ui::SetColor(app, band.fg == kPaper ? app.look.bgColor : band.fg, band.bg);
  app.machine.text.Print(text);
}

void PrintFixedRows(state::App& app) {
  const int paper = app.look.bgColor;
  RecordsSelectedLine(app, kComparePageCores, 7, paper);

  ui::SetColor(app, 7, paper);
  ui::PrintAt(app, 23, 1,
              text::FitText("Page,J  F1-Help  F3-BROWSE F4-DETAIL F5-Drop rcd F7-Save  F8-Sort   F10-exit", 80));

  app.machine.text.Locate(24, 10);
  PrintBand(app, kBlueBand, "lm-cm");
  PrintBand(app, kGreenBand, "Ae cm^2");
  PrintBand(app, kBlueBand, "Min Ae");
  PrintBand(app, kGreenBand, "Al H/T^2");
  PrintBand(app, kBlueBand, "Weight gm");

  app.machine.text.Locate(25, 10);
  for (char letter = 'A'; letter <= 'H'; ++letter)
    PrintBand(app, (letter - 'A') % 2 == 0 ? kRedBand : kGreyBand, std::string("dim") + letter);
  PrintBand(app, kRedBand, " FIG ");
  PrintBand(app, kGreyBand, "Bobbin");
}

void PrintBlock(state::App& app, int k, int entry) {
  db::Database& d = app.db;
  pc::TextScreen& s = app.machine.text;
  db::ReadCore(d, std::abs(entry));
  db::ReadDimensions(d);
  const db::CoreRecord c = d.core;

  db::ReadPartNumber(d);
  // Nothing lies left of column 1: a fifth digit takes the blank after the
  // number, so the part number keeps column 6 and the block its 78 columns.
  std::string record = ui::CountText(std::abs(entry));
  record.resize(5, ' ');
  std::string identity = record + text::FitText(d.coreText, 20) +
                         text::FitText(d.codes.VendorName(c.matVendorCode), 16) +
                         text::FitText(d.codes.FormName(c.formCode), 9) +
                         text::FitText(d.codes.TypeName(c.matTypeCode), 15) + " " +
                         text::FitText(db::CoreMaterialName(d, c), 12);
  ui::SetColor(app, app.look.bgColor, app.look.hlColor);
  ui::PrintAt(app, CompareRow(k, 1), 1, identity);

  s.Locate(CompareRow(k, 2), 10);
  PrintBand(app, kBlueBand, text::FormatMask("###.##", c.pathLength / 100.0f));
  PrintBand(app, kGreenBand, text::FormatMask("###.###", c.effectiveArea / 1000.0f));
  PrintBand(app, kBlueBand,
            c.minimumArea != 0 ? text::FormatMask("###.###", c.minimumArea / 1000.0f) : std::string(7, ' '));
  PrintBand(app, kGreenBand, text::FormatMask("#.###^^^^", c.inductanceFactor));
  PrintBand(app, kBlueBand, WeightText(c.weight));

  db::DecodeDimensions(d);
  s.Locate(CompareRow(k, 3), 10);
  for (int i = 0; i < 8; ++i) {
    const float mm = d.decoded.dimValue[static_cast<size_t>(i)];
    PrintBand(app, i % 2 == 0 ? kRedBand : kGreyBand,
              mm >= 0.001f ? text::FormatMask("###.##", mm) : std::string(6, ' '));
  }
  PrintBand(app, kRedBand, text::FormatMask(" ## ", c.figureNumber & 0xFF));
  PrintBand(app, kGreyBand, c.bobbinNumber > 0 ? text::FormatMask("######,", c.bobbinNumber) : "  None ");
}

void PageDraw(state::App& app) {
  CoreListState& st = app.coreList;
  for (int k = 1; k <= kComparePageCores; ++k) {
    NextSelected(app);
    if (k == 1) st.pageStart = st.scanPosition;
    if (st.scanPosition > app.db.coreCount) {
      ui::SetNormal(app);
      for (int rest = k; rest <= kComparePageCores; ++rest)
        for (int line = 1; line <= 3; ++line) ui::PrintAt(app, CompareRow(rest, line), 1, std::string(kBlockWidth, ' '));
      break;
    }
    PrintBlock(app, k, EntryAt(app, st.scanPosition));
  }
  ui::SetNormal(app);
}

void FullRedraw(state::App& app) {
  ui::SetNormal(app);
  app.machine.text.Clear();
  app.machine.text.ShowCursor(false);
  PrintFixedRows(app);
  PageDraw(app);
}

// Steps pageStart back `cores` selected cores and draws the page from there.
void PageBack(state::App& app, int cores) {
  StepPageBack(app, cores);
  PageDraw(app);
}

}  // namespace

CoreListScreen CoreCompare(state::App& app) {
  CoreListState& st = app.coreList;
  FullRedraw(app);
  for (;;) {
    const std::string key = ui::GetKey(app);
    if (key == "J" || key == "F") {
      JumpToRecord(app);
      FullRedraw(app);
    } else if (key == keys::kF1) {
      RestartPage(app);
      ui::HelpViewer(app, kHelpTopic);
      FullRedraw(app);
    } else if (key == keys::kF3) {
      st.scanPosition = 0;
      ui::SetNormal(app);
      return CoreListScreen::kBrowse;
    } else if (key == keys::kF4 || key == "R") {
      if (AskDetailPosition(app)) {
        ui::SetNormal(app);
        return CoreListScreen::kDetail;
      }
      RestartPage(app);
      FullRedraw(app);
    } else if (key == keys::kShiftF4) {
      if (DetailOfPageStart(app)) {
        ui::SetNormal(app);
        return CoreListScreen::kDetail;
      }
      FullRedraw(app);
    } else if (key == keys::kF5 || key == "D") {
      RestartPage(app);
      DropByNumber(app);
      FullRedraw(app);
    } else if (key == keys::kF7 || key == "P") {
      RestartPage(app);
      ui::SetColor(app, 0, 7);
      app.output.outputScope = state::OutputScope::kCoreList;
      outputmenu::OutputMenu(app);
      FullRedraw(app);
    } else if (key == keys::kF8 || key == "S") {
      SortFromList(app);
      FullRedraw(app);
    } else if (key == keys::kHome) {
      st.scanPosition = 0;
      PageDraw(app);
    } else if (key == keys::kUp) {
      PageBack(app, 1);
    } else if (key == keys::kPgUp) {
      PageBack(app, kComparePageCores);
    } else if (key == keys::kEnd) {
      st.pageStart = app.db.coreCount + 1;
      PageBack(app, kComparePageCores);
    } else if (key == keys::kDown) {
      if (st.pageStart < app.db.coreCount) st.scanPosition = st.pageStart;
      else RestartPage(app);
      PageDraw(app);
    } else if (key == keys::kPgDn || key == keys::kEnter) {
      // Nothing follows the last selected core, which need not be the last
      // core of the file.
      if (st.scanPosition >= LastSelected(app)) ui::ErrorBuzz(app);
      else PageDraw(app);
    } else if (key == keys::kEscape || key == keys::kF10) {
      ui::SetNormal(app);
      return CoreListScreen::kLeave;
    } else {
      ui::ErrorBuzz(app);
    }
  }
}

}  // namespace corelist
