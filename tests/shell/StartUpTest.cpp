// Start-up: the disclaimer, every failure message with its row and outcome,
// the switches, the display and the figure step.
#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "db/CodeTables.h"
#include "db/Database.h"

namespace {

using testsupport::AppHarness;
using testsupport::CoreBuilder;

void WriteDb(AppHarness& h, int cores = 3) { testsupport::WriteSimpleDatabase(h.fx, cores); }

TEST(StartUp, ShowsTheDisclaimerAtColumn7AndPauses) {
  AppHarness h;
  WriteDb(h);
  pc::TextScreen seen;
  bool first = true;
  h.fe.OnWait([&](const pc::TextScreen& s) {
    if (first) seen = s;
    first = false;
  });
  ASSERT_TRUE(h.StartUp());
  EXPECT_EQ(seen.TextAt(5, 7, 65), "Data used by this program is the property of the indicated vendor");
  EXPECT_EQ(seen.TextAt(5, 1, 6), "      ");
  EXPECT_EQ(seen.TextAt(17, 7, 36), "use of this database or data within.");
  EXPECT_EQ(seen.TextAt(25, 30, 22), "Any Key to Continue...");
  EXPECT_EQ(seen.At(5, 7).fg, 7);
  EXPECT_EQ(seen.At(5, 7).bg, 0);
}

TEST(StartUp, ReadsCountsTrailerTextsAndResetsTheViews) {
  AppHarness h;
  WriteDb(h, 5);
  ASSERT_TRUE(h.StartUp());
  state::App& app = h.App();
  EXPECT_EQ(app.db.coreCount, 5);
  EXPECT_EQ(app.db.dbDateText, "Test DB");
  EXPECT_EQ(app.db.dbRevisionText, "Rev T");
  EXPECT_EQ(app.cores.coreView.Selected(), 5);
  EXPECT_EQ(app.cores.coreView.Tagged(), 0);
  ASSERT_EQ(app.cores.coreView.Size(), 5);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(app.cores.coreView.Entry(p), p);
  EXPECT_EQ(app.cores.formCodeSet.size(), 25u);
  EXPECT_EQ(app.materials.typeCodeSet.size(), 7u);
  EXPECT_EQ(app.db.codes.VendorName(18), "Toshiba");
  EXPECT_FALSE(app.helpMissing);
}

TEST(StartUp, OnlyTheTrailerGivesNoCoresAndStillStarts) {
  AppHarness h;
  WriteDb(h, 0);
  ASSERT_TRUE(h.StartUp());
  EXPECT_EQ(h.App().db.coreCount, 0);
  EXPECT_EQ(h.App().cores.coreView.Selected(), 0);
}

TEST(StartUp, EmptyFolderReportsEveryMissingCoreFileAndEnds) {
  AppHarness h;
  h.Keys({"Space"});  // for the material message's pause
  EXPECT_FALSE(h.StartUp());
  EXPECT_EQ(h.Text(1, 1, 24), "Material Files Not Found");
  EXPECT_EQ(h.Text(1, 30, 22), "Any Key to Continue...");
  EXPECT_EQ(h.Text(2, 1, 23), "File Core.db1 Not Found");
  EXPECT_EQ(h.Text(3, 1, 23), "File Core.db2 Not Found");
  EXPECT_EQ(h.Text(4, 1, 23), "File Core.db3 Not Found");
  EXPECT_EQ(h.Text(5, 1, 23), "File Index.db Not Found");
  EXPECT_EQ(h.fe.KeysLeft(), 0u);
}

TEST(StartUp, EachMissingFileHasItsMessage) {
  const struct {
    const char* file;
    const char* message;
    int row;
    bool ends;
  } cases[] = {
      {"core.db1", "File Core.db1 Not Found", 1, true},
      {"core.db2", "File Core.db2 Not Found", 1, true},
      {"core.db3", "File Core.db3 Not Found", 1, true},
      {"index.db", "File Index.db Not Found", 1, true},
      {"material.db1", "Material Files Not Found", 1, false},
      {"material.db3", "Material Files Not Found", 1, false},
      {"FIGURES.db1", "File Figures.db1 Not Found", 1, false},
  };
  for (const auto& c : cases) {
    AppHarness h;
    WriteDb(h);
    h.fx.Remove(c.file);
    h.Keys({"Space"});
    bool ok = h.StartUp();
    EXPECT_EQ(ok, !c.ends) << c.file;
    if (c.ends) {
      EXPECT_EQ(h.Text(c.row, 1, static_cast<int>(strlen(c.message))), c.message) << c.file;
    } else {
      // The message and its pause were on the screen at the pause.
      EXPECT_EQ(h.fe.LastFrame().TextAt(c.row, 1, static_cast<int>(strlen(c.message))), c.message);
    }
  }
}

TEST(StartUp, MissingMaterialAndCoreFilesShareTheScreen) {
  AppHarness h;
  WriteDb(h);
  h.fx.Remove("material.db1");
  h.fx.Remove("core.db3");
  h.Keys({"Space"});
  EXPECT_FALSE(h.StartUp());
  EXPECT_EQ(h.Text(1, 1, 24), "Material Files Not Found");
  EXPECT_EQ(h.Text(2, 1, 23), "File Core.db3 Not Found");
  EXPECT_EQ(h.Text(3, 1, 10), "          ");
}

TEST(StartUp, DamagedCoreFilesEndTheProgram) {
  const struct {
    const char* file;
    int cut;  // bytes removed from the end
    const char* message;
  } cases[] = {
      {"core.db1", 1, "File Core.db1 Found Damaged"},
      {"core.db2", 31, "File Core.db2 Found Damaged"},
  };
  for (const auto& c : cases) {
    AppHarness h;
    WriteDb(h);
    auto bytes = h.fx.ReadRaw(c.file);
    h.fx.Truncate(c.file, bytes.size() - c.cut);
    EXPECT_FALSE(h.StartUp()) << c.file;
    EXPECT_EQ(h.Text(1, 1, static_cast<int>(strlen(c.message))), c.message);
  }
}

TEST(StartUp, NamesTheRecordsByTheDatabasesOwnCodeTables) {
  AppHarness h;
  db::CodeTables tables;
  db::LoadCodeTables(tables);
  tables.vendorNames[11] = "Ferroxcube";
  tables.vendorMaterialNames[11][0] = "3C90 3C94 3C8 ";
  h.fx.contents.codeTables = tables;
  WriteDb(h);  // cores of vendor 11, type 0, name 3 ... now word 2
  ASSERT_TRUE(h.StartUp());
  EXPECT_EQ(h.App().db.codes.VendorName(11), "Ferroxcube");
  EXPECT_EQ(db::CoreMaterialName(h.App().db, db::CoreRecord{11, 0, 2}), "3C8");
  EXPECT_EQ(h.App().db.codes.VendorName(18), "Toshiba");  // the rest as the file gives it
}

TEST(StartUp, ADamagedCodesDbEndsTheProgramSayingWhatIsWrong) {
  const struct {
    const char* what;
    size_t cut;         // bytes removed from the end
    int flipAt;         // a byte changed, or -1
    const char* detail; // the second line
  } cases[] = {
      {"cut", 1, -1, "(it ends before the material names of vendor 18, type 6)"},
      {"a name changed", 0, 12, "(its checksum does not match its contents)"},
      {"another mark", 0, 0, "(it does not start with the mark CVCT)"},
  };
  for (const auto& c : cases) {
    AppHarness h;
    db::CodeTables tables;
    db::LoadCodeTables(tables);
    h.fx.contents.codeTables = tables;
    WriteDb(h);
    auto bytes = h.fx.ReadRaw("codes.db");
    bytes.resize(bytes.size() - c.cut);
    if (c.flipAt >= 0) bytes[static_cast<size_t>(c.flipAt)] ^= 1;
    h.fx.WriteRaw("codes.db", bytes);
    EXPECT_FALSE(h.StartUp()) << c.what;
    EXPECT_EQ(h.Text(1, 1, 27), "File Codes.db Found Damaged") << c.what;
    EXPECT_EQ(h.Text(2, 1, static_cast<int>(strlen(c.detail))), c.detail) << c.what;
  }
}

TEST(StartUp, TrailerWithoutTheMarkIsRefused) {
  AppHarness h;
  WriteDb(h, 2);
  auto bytes = h.fx.ReadRaw("core.db1");
  bytes[bytes.size() - 36] = 'X';
  h.fx.WriteRaw("core.db1", bytes);
  EXPECT_FALSE(h.StartUp());
  EXPECT_EQ(h.Text(1, 1, 41), "Data file does not match expected format.");
  EXPECT_EQ(h.App().machine.text.CursorRow(), 1);  // no line break
}

TEST(StartUp, EmptyCoreFileHasNoTrailerAndIsRefused) {
  AppHarness h;
  WriteDb(h, 2);
  h.fx.Truncate("core.db1", 0);
  EXPECT_FALSE(h.StartUp());
  EXPECT_EQ(h.Text(1, 1, 41), "Data file does not match expected format.");
}

TEST(StartUp, MissingHelpFileOnlySetsTheFlag) {
  AppHarness h;
  WriteDb(h);
  h.fx.Remove("corvane.hlp");
  EXPECT_TRUE(h.StartUp());
  EXPECT_TRUE(h.App().helpMissing);
}

TEST(Switches, ColoursSoundPrinterAndTheirEdgeCases) {
  const struct {
    const char* line;
    int bg, fg, hl;
    bool sound;
    int model;
    bool gprint;
    const char* device;
  } cases[] = {
      {"", 0, 2, 3, true, 1, true, "LPT1:"},
      {"/BW", 0, 7, 15, true, 1, true, "LPT1:"},
      {"/FG=4/BW", 0, 4, 15, true, 1, true, "LPT1:"},
      {"/HL=15", 0, 2, 1, true, 1, true, "LPT1:"},
      {"/FG=12", 0, 1, 3, true, 1, true, "LPT1:"},
      {"/BG=3 /FG=", 3, 0, 3, true, 1, true, "LPT1:"},
      {"/FG=X", 0, 0, 3, true, 1, true, "LPT1:"},
      {"/FG=5 /FG=6", 0, 5, 3, true, 1, true, "LPT1:"},
      {"/Q/IBMPRO/NGP", 0, 2, 3, false, 2, false, "LPT1:"},
      {"/LPT1", 0, 2, 3, true, 1, true, "LPT1:"},
      {"/LPT2", 0, 2, 3, true, 1, true, "LPT2:"},
      {"/LPT3 /LPT2", 0, 2, 3, true, 1, true, "LPT3:"},
  };
  for (const auto& c : cases) {
    AppHarness h;
    shell::ApplySwitches(h.App(), c.line);
    const auto& look = h.App().look;
    const auto& cfg = h.App().config;
    EXPECT_EQ(look.bgColor, c.bg) << c.line;
    EXPECT_EQ(look.fgColor, c.fg) << c.line;
    EXPECT_EQ(look.hlColor, c.hl) << c.line;
    EXPECT_EQ(look.soundOn, c.sound) << c.line;
    EXPECT_EQ(cfg.printerModel, c.model) << c.line;
    EXPECT_EQ(cfg.graphicsPrint, c.gprint) << c.line;
    EXPECT_EQ(cfg.printerDevice, c.device) << c.line;
  }
}

TEST(StartUp, SwitchesAreFoundInAnyCase) {
  AppHarness h;
  WriteDb(h);
  ASSERT_TRUE(h.StartUp("/bw /q"));
  EXPECT_EQ(h.App().look.fgColor, 7);
  EXPECT_FALSE(h.App().look.soundOn);
}

TEST(StartUp, DisplayModeFromDetectionSwitchesAndTheFigureFile) {
  using frontends::Adapter;
  const struct {
    Adapter adapter;
    const char* line;
    bool figures;
    int mode;
    int figureCount;
  } cases[] = {
      {Adapter::kEga, "", true, 2, 1},
      {Adapter::kCga, "", true, 1, 1},
      {Adapter::kMono, "", true, 0, 1},
      {Adapter::kEga, "/NGT /EGA", true, 0, 0},
      {Adapter::kCga, "", false, 0, 0},       // colour display without figures: text only
      {Adapter::kMono, "/EGA", true, 2, 1},   // forced on a monochrome display
      {Adapter::kEga, "/EGA /CGA", true, 1, 1},
      {Adapter::kMono, "/CGA", false, 0, 0},  // forcing needs the figure file
      {Adapter::kEga, "/CGA", true, 1, 1},    // an EGA display forced down to CGA
      {Adapter::kCga, "/EGA", true, 2, 1},
  };
  for (const auto& c : cases) {
    AppHarness h;
    WriteDb(h);
    if (!c.figures) h.fx.Remove("FIGURES.db1");
    h.fe.SetCaps({c.adapter});
    if (!c.figures) h.Keys({"Space"});
    ASSERT_TRUE(h.StartUp(c.line)) << c.line;
    EXPECT_EQ(h.App().config.displayMode, c.mode) << c.line << " figures " << c.figures;
    EXPECT_EQ(h.App().db.figureCount, c.figureCount) << c.line;
  }
}

TEST(StartUp, EgaModeReadsTheSecondFigureDirectory) {
  for (bool ega : {false, true}) {
    AppHarness h;
    h.fx.AddCore(CoreBuilder("X").Figure(1));
    h.fx.AddFigure("cga-bytes", "ega-program");
    h.fx.Write();
    h.fe.SetCaps({ega ? frontends::Adapter::kEga : frontends::Adapter::kCga});
    ASSERT_TRUE(h.StartUp());
    ASSERT_EQ(h.App().db.figureCount, 1);
    EXPECT_EQ(db::ReadFigure(h.App().db, 1), ega ? "ega-program" : "cga-bytes");
  }
}

}  // namespace
