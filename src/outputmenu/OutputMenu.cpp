// The output menu, its destinations and its jobs.
#include "outputmenu/OutputMenu.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "db/Status.h"
#include "output/CoreCsvLines.h"
#include "output/Formats.h"
#include "output/OutputNames.h"
#include "output/OutputRecords.h"
#include "output/ScreenCopy.h"
#include "outputmenu/OutputFile.h"
#include "pc/Keyboard.h"
#include "pc/TextScreen.h"
#include "state/App.h"
#include "text/FormatMask.h"
#include "text/Text.h"
#include "ui/CountText.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "ui/Menus.h"
#include "ui/Prompts.h"

namespace outputmenu {

using output::ResolveDestination;
using output::CoreBrowseEntry;
using output::Destination;
using output::CoreForOutput;
using output::LoadCoreForOutput;
using output::LoadMaterialForOutput;
using output::MaterialForOutput;
using output::PixelSource;
using output::CoreBrowseHeader;
using output::CoreCsvLine;
using output::CoreDetailEntry;
using output::FileMode;
using output::MaterialBrowseEntry;
using output::MaterialBrowseHeader;
using output::MaterialCsvLine;
using output::MaterialDetailEntry;
using output::OpenDestination;
using output::OpenFileSink;
using output::Sink;
using output::WidthSink;
using output::kCondensedOff;
using output::kCondensedOn;
using output::kFormFeed;
using output::kLineEnd;

namespace {

namespace keys = pc::keys;
using state::OutputScope;
using state::OutputState;

const std::vector<std::string> kMenu{
    "1 - Print BROWSE format",  "2 - Print DETAIL, no graphics", "3 - Print DETAIL, graphics",
    "4 - File Browse format",   "5 - File Detail format",        "6 - File Comma-Delimited",
    "7 - Printer Form-Feed"};
const std::vector<std::string> kRecordMenu{"1 - All Selected records", "2 - A single record"};

constexpr int kBrowsePerPage = 58;
constexpr int kDetailPerPage = 7;
constexpr int kConfirmAbove = 21;

int PortIndex(const state::App& app) {
  const std::string& d = app.config.printerDevice;
  return d == "LPT2:" ? 1 : d == "LPT3:" ? 2 : 0;
}

Destination PrinterDestination(const state::App& app) {
  const int port = PortIndex(app);
  return ResolveDestination(app.output.printers, port, app.config.printerModel);
}

// The click of the confirmation and the screen copy: sounded whatever the
// sound setting.
void ForcedClick(state::App& app) { app.machine.speaker.Sound(2000, 0.3); }

void PrinterMessage(state::App& app) {
  app.machine.text.Clear();
  ui::DrawBox(app, {10, 24, 2, 32});
  ui::PrintAt(app, 11, 25, "No Printer or Printer not Ready");
  ui::AnyKeyPrompt(app, 12);
}

void ProgressBox(state::App& app) {
  ui::SetColor(app, 0, 7);
  // Wide enough for its text, which a box of 27 columns would cut through.
  ui::DrawBox(app, {18, 35, 1, 35});
  ui::PrintAt(app, 19, 36, "Hit Any Key to Stop Printing/Filing");
  ui::SetNormal(app);
}

// The open destination of one job, written in blocks: what is held reaches
// it at a form feed, when the user is asked whether to stop, and at the end.
struct Job {
  state::App& app;
  std::unique_ptr<Sink> device;   // the printer or file
  std::unique_ptr<Sink> block;    // the blocks to it
  std::unique_ptr<Sink> widened;  // a line-width or UTF-8 wrapper around them, when asked
  bool file = false;
  bool stopped = false;

  Sink& Blocks() {
    if (!block) block = std::make_unique<output::BlockSink>(*device);
    return *block;
  }
  Sink& Out() { return widened ? *widened : Blocks(); }
  bool Write(std::string_view bytes) { return Out().Write(bytes); }
  bool Ok() { return !Out().Failed(); }

  // Closes; a failure anywhere is said in the failure box.
  void Finish() {
    const bool ok = Out().Close();
    if (!ok) FailureBox(app, file, Out().Error());
  }
  // Closes without the job (a cancelled confirmation): an output file is left
  // as it was, and a failure of anything already written is still said.
  void Abandon() {
    const bool ok = Out().Abandon();
    if (!ok) FailureBox(app, file, Out().Error());
  }

  // Before each record: a waiting key asks whether to stop.
  bool StopHere() {
    if (stopped) return true;
    frontends::PresentMachine(app.frontend, app.machine);
    if (app.frontend.KeyReady() && Out().Flush() && TerminatePrompt(app)) stopped = true;
    return stopped;
  }
};

// The outline of a core after its detail entry (choice 3): nothing in text
// mode or for a core without a figure.
void PrintCoreOutline(Job& job, const CoreForOutput& c) {
  state::App& app = job.app;
  if (app.config.displayMode == 0 || c.core.figureNumber == 0 || !app.output.drawOutline) return;
  app.output.drawOutline(app, c.core.figureNumber, [&](const PixelSource& pixels) {
    ScreenCopy(job.Out(), pixels, app.output.dumpRows, app.config.printerModel);
  });
  ForcedClick(app);
}

// The next selected core position after `position`, or 0 past the end.
// The job walks the list with a position of its own: were it to step
// scanPosition, the browse would come back showing the page after the last
// core, empty, instead of the page it printed from.
int NextCore(const state::App& app, int position) {
  const int p = app.cores.coreView.NextAfter(position);
  return p <= app.cores.coreView.Size() ? p : 0;
}

void BrowseCodes(Job& job, std::string_view code) {
  std::string bytes(code);
  bytes += kLineEnd;
  job.Write(bytes);
}

void PageEnd(Job& job) {
  std::string bytes(kFormFeed);
  bytes += kLineEnd;
  if (job.Write(bytes) && !job.file) job.Out().Flush();  // the printer ejects the page now
}

// The comma-delimited lines of the selected cores from `p` on, made from the
// batch bytes by one writer, a few hundred cores between the looks for a
// key. A file in UTF-8 gets the lines already converted, past the wrapper.
template <class Record>
void CsvJob(Job& job, int p, Record record) {
  constexpr size_t kCoresBetweenLooks = 256;
  const bool utf8 = job.file && !job.app.output.filesInCp437;
  output::CoreCsvLines lines(job.app.db, utf8 ? output::CsvTexts::kUtf8 : output::CsvTexts::kCp437);
  Sink& out = utf8 ? job.Blocks() : job.Out();
  std::vector<int> records;
  records.reserve(kCoresBetweenLooks);
  while (p && job.Ok() && !job.StopHere()) {
    records.clear();
    for (; p && records.size() < kCoresBetweenLooks; p = NextCore(job.app, p)) records.push_back(record(p));
    lines.Write("", records, out);
  }
}

// Every selected core in view order, read in one batch a file.
void AllCoresJob(Job& job, int choice) {
  state::App& app = job.app;
  const db::ByteFile::Batch core1(app.db.core1), core2(app.db.core2), core3(app.db.core3);
  int p = NextCore(app, 0);
  auto record = [&](int position) { return std::abs(app.cores.coreView.Entry(position)); };
  if (choice == 6) {
    CsvJob(job, p, record);
    return;
  }
  if (choice == 1 || choice == 4) {
    BrowseCodes(job, kCondensedOn);
    while (p && job.Ok() && !job.stopped) {
      CoreBrowseHeader(job.Out());
      for (int k = 0; k < kBrowsePerPage && p && job.Ok() && !job.StopHere(); ++k, p = NextCore(app, p))
        CoreBrowseEntry(job.Out(), LoadCoreForOutput(app.db, record(p)));
      if (!job.stopped) PageEnd(job);
    }
    BrowseCodes(job, kCondensedOff);  // also after a stop: the printer leaves condensed print
    return;
  }
  while (p && job.Ok() && !job.stopped) {
    for (int k = 0; k < kDetailPerPage && p && job.Ok() && !job.StopHere(); ++k, p = NextCore(app, p)) {
      const CoreForOutput c = LoadCoreForOutput(app.db, record(p));
      CoreDetailEntry(job.Out(), c);
      if (choice == 3) PrintCoreOutline(job, c);
    }
    if (!job.stopped) PageEnd(job);
  }
}

void OneCoreJob(Job& job, int choice) {
  state::App& app = job.app;
  const int position = app.coreList.detailPosition;
  const int entry = app.cores.coreView.Entry(position);
  const CoreForOutput c = LoadCoreForOutput(app.db, entry != 0 ? std::abs(entry) : position);
  if (choice == 1 || choice == 4) {
    BrowseCodes(job, kCondensedOn);
    CoreBrowseHeader(job.Out());
    CoreBrowseEntry(job.Out(), c);
    BrowseCodes(job, kCondensedOff);
  } else if (choice == 6) {
    CoreCsvLine(job.Out(), c);
  } else {
    CoreDetailEntry(job.Out(), c);
    if (choice == 3) PrintCoreOutline(job, c);
  }
}

void AllMaterialsJob(Job& job, int choice) {
  state::App& app = job.app;
  const catalogue::ViewList& view = app.materials.materialView;
  const db::ByteFile::Batch material1(app.db.material1);
  const bool browse = choice == 1 || choice == 4;
  if (browse) {
    BrowseCodes(job, kCondensedOn);
    MaterialBrowseHeader(job.Out());
  }
  for (int p = 1; p <= view.Size() && job.Ok(); ++p) {
    if (view.Entry(p) == 0) continue;
    if (job.StopHere()) break;
    const MaterialForOutput m = LoadMaterialForOutput(app.db, std::abs(view.Entry(p)));
    if (browse)
      MaterialBrowseEntry(job.Out(), m);
    else if (choice == 6)
      MaterialCsvLine(job.Out(), m);
    else
      MaterialDetailEntry(job.Out(), m);
  }
  if (browse) BrowseCodes(job, kCondensedOff);
}

void OneMaterialJob(Job& job, int choice) {
  state::App& app = job.app;
  const int position = app.materials.currentMaterial;
  const int entry = app.materials.materialView.Entry(position);
  const int record = app.output.materialRecord > 0 ? app.output.materialRecord
                     : entry != 0                  ? std::abs(entry)
                                                   : position;
  const MaterialForOutput m = LoadMaterialForOutput(app.db, record);
  if (choice == 1 || choice == 4) {
    BrowseCodes(job, kCondensedOn);
    MaterialBrowseHeader(job.Out());
    MaterialBrowseEntry(job.Out(), m);
    BrowseCodes(job, kCondensedOff);
  } else if (choice == 6) {
    MaterialCsvLine(job.Out(), m);
  } else {
    MaterialDetailEntry(job.Out(), m);
  }
}

// The page estimate of the confirmation: lines per page over lines per
// record. The comma-delimited file has one line per record, 60 to a page;
// the detail with graphics is estimated as the detail.
double PagesFor(int count, int choice, bool materials) {
  switch (choice) {
    case 1: case 4: return count / 30.0;
    case 6: return count / 60.0;
    default: return materials ? count / 4.0 : count / 12.0;
  }
}

// " #### Cores #### Pages", "Okay?": true on "Y".
bool Confirm(state::App& app, int count, int choice, bool materials) {
  // A count of 10,000 or more is shown whole (not "%" and five digits); the
  // line then runs one column further, and a line longer than the box's 26
  // columns widens it to the left, so the right edge stays where it is.
  const char* mask = materials ? " Materials #### Pages" : " Cores #### Pages";
  const std::string line = " " + ui::CountText(count) + text::FormatMask(mask, PagesFor(count, choice, materials));
  const int wider = std::max(0, static_cast<int>(line.size()) - 26);
  ui::DrawBox(app, {8, 31 - wider, 2, 26 + wider});
  ForcedClick(app);
  ui::PrintAt(app, 9, 32 - wider, line);
  ui::PrintAt(app, 10, 42, "Okay?");
  return ui::GetKey(app) == "Y";
}

std::unique_ptr<Sink> OpenPrinter(state::App& app) {
  if (PrinterNotReady(app)) {
    PrinterMessage(app);
    return nullptr;
  }
  const Destination dest = PrinterDestination(app);
  if (std::string why = output::RefusedDestinationReason(dest, app.db.dir); !why.empty()) {
    FailureBox(app, false, why);
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Sink> sink = OpenDestination(dest, &error, app.db.dir);
  if (!sink) PrinterMessage(app);
  return sink;
}

}  // namespace

bool PrinterNotReady(state::App& app) {
  const int port = PortIndex(app);
  const uint8_t status = PortStatus(PrinterDestination(app), app.output.deviceStatus);
  pc::PrinterCondition& c = app.machine.printer.Port(port).condition;
  c.timeOut = (status & 0x01) != 0;
  c.ioError = (status & 0x08) != 0;
  c.selected = (status & 0x10) != 0;
  c.outOfPaper = (status & 0x20) != 0;
  c.busy = (status & 0x80) == 0;
  return db::PrinterNotReady(app.machine.printer, app.config.printerDevice);
}

bool TerminatePrompt(state::App& app) {
  ui::FlushKeys(app);
  ui::SetColor(app, 0, 7);
  ui::DrawBox(app, {18, 25, 1, 30});
  ui::PrintAt(app, 19, 26, "Terminate Print/File(Y/N)");
  ui::SetNormal(app);
  if (ui::GetKey(app) == "Y") {
    app.output.outputScope = state::OutputScope::kStopped;
    return true;
  }
  ProgressBox(app);
  return false;
}

namespace {

// The menu's entry (1-7), or 0 when the menu was left; the graphics scopes
// ask nothing and print a screen copy (entry 1), when there is one to print.
int ChooseEntry(state::App& app) {
  OutputState& st = app.output;
  if (st.outputScope == OutputScope::kFigure || st.outputScope == OutputScope::kGraph)
    return app.config.graphicsPrint && st.graphicsPixels ? 1 : 0;
  const std::string key = ui::PopupMenu(app, 0, 7, {7, 28, 7, 30}, st.outputMenuPick, kMenu, "", "1234567");
  if (key != keys::kEnter) {
    ui::ErrorBuzz(app);
    return 0;
  }
  return st.outputMenuPick;
}

// "7": a form feed on the printer, then the menu again. False when the
// printer could not take it (the menu is left).
bool FormFeedOnly(state::App& app) {
  Job job{app, nullptr, nullptr, nullptr};
  job.device = OpenPrinter(app);
  if (!job.device) return false;
  PageEnd(job);
  app.output.outputMenuPick = 1;
  if (!job.Out().Close()) {
    FailureBox(app, false, job.Out().Error());
    return false;
  }
  return true;
}

// The printer (entries 1-3) or the file (4-6) of the job; false when it
// could not be opened. Entry 3 without graphics printing prints as entry 2.
bool OpenJob(state::App& app, Job& job, int& choice) {
  if (choice <= 3) {
    job.device = OpenPrinter(app);
    if (!job.device) return false;
    if (choice == 2) job.widened = std::make_unique<WidthSink>(job.Blocks(), 80);
    if (choice == 3 && !app.config.graphicsPrint) choice = 2;  // the width stays unlimited
    return true;
  }
  job.file = true;
  job.device = OpenOutputFile(app);
  if (!job.device) return false;
  // The formats write code page 437; a file is UTF-8 unless asked otherwise.
  if (!app.output.filesInCp437) job.widened = std::make_unique<output::Utf8Sink>(job.Blocks());
  return true;
}

// For a core list: all the selected cores, or one by its record number
// (the scope becomes kOneCore). False when the user gave up.
bool ChooseCores(state::App& app) {
  int pick = 1;
  const std::string key = ui::PopupMenu(app, 0, 7, {8, 31, 2, 24}, pick, kRecordMenu, "", "12");
  if (key != keys::kEnter) return false;
  if (pick == 1) return true;
  app.output.outputScope = OutputScope::kOneCore;
  const ui::RecordNumberAnswer a = ui::RecordNumberPrompt(app, app.db.coreCount);
  if (a.refused) {
    ui::ErrorBuzz(app);
    return false;
  }
  app.coreList.detailPosition = a.position;
  return true;
}

// The screen copy of the figure or the graph shown.
void GraphicsJob(Job& job) {
  state::App& app = job.app;
  OutputState& st = app.output;
  if (st.outputScope == OutputScope::kFigure)
    job.Write(text::FormatMask("Figure ##", st.figureShown) + std::string(kLineEnd));
  else
    st.dumpRows = app.config.displayMode == 2 ? 320 : 184;
  ScreenCopy(job.Out(), st.graphicsPixels, st.dumpRows, app.config.printerModel);
  ForcedClick(app);
}

// The job of the scope with entry `choice` on the open destination; false
// when the user declined a long one at its confirmation.
bool RunJob(Job& job, int choice) {
  state::App& app = job.app;
  bool lineEndAtClose = true;
  switch (app.output.outputScope) {
    case OutputScope::kCoreList: {
      const int count = app.cores.coreView.Selected();
      if (count > kConfirmAbove && !Confirm(app, count, choice, false)) return false;
      ProgressBox(app);
      AllCoresJob(job, choice);
      break;
    }
    case OutputScope::kOneCore:
      OneCoreJob(job, choice);
      break;
    case OutputScope::kSelectedMaterials: {
      const int count = app.materials.materialView.Selected();
      if (count > kConfirmAbove && !Confirm(app, count, choice, true)) return false;
      ProgressBox(app);
      AllMaterialsJob(job, choice);
      break;
    }
    case OutputScope::kOneMaterial:
      lineEndAtClose = false;
      OneMaterialJob(job, choice);
      break;
    case OutputScope::kFigure:
    case OutputScope::kGraph:
    case OutputScope::kStopped:
      lineEndAtClose = false;
      GraphicsJob(job);
      break;
  }
  if (lineEndAtClose) job.Write(kLineEnd);
  return true;
}

}  // namespace

void OutputMenu(state::App& app) {
  int choice = 0;
  do {
    app.output.dumpRows = app.config.displayMode == 2 ? 152 : 88;
    choice = ChooseEntry(app);
    if (choice == 0) return;
  } while (choice == 7 && FormFeedOnly(app));
  if (choice == 7) return;

  Job job{app, nullptr, nullptr, nullptr};
  if (!OpenJob(app, job, choice)) return;
  if (app.output.outputScope == OutputScope::kCoreList && !ChooseCores(app)) return job.Abandon();
  if (!RunJob(job, choice)) return job.Abandon();
  job.Finish();
}

}  // namespace outputmenu
