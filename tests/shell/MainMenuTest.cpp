// The main menu: drawing, remembered highlight, hot keys, quitting.
#include "shell/MainMenu.h"

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "pc/Keyboard.h"
#include "shell/StartUp.h"

namespace {

using testsupport::AppHarness;

struct MenuFixture {
  AppHarness h;
  MenuFixture() {
    testsupport::WriteSimpleDatabase(h.fx, 3);
    h.StartUp();
  }
  // Runs the menu with `keys`; true when it quit by itself.
  bool Run(std::vector<std::string> keys) {
    h.Keys(keys);
    return h.Run([](state::App& app) { shell::MainMenu(app); });
  }
  int Pos() { return h.App().mainMenuPos; }
};

TEST(MainMenu, DrawsTitleEntriesAndPublisherLines) {
  MenuFixture f;
  EXPECT_FALSE(f.Run({}));
  EXPECT_EQ(f.h.Text(2, 4, 22), "Corvane Core Catalogue");
  EXPECT_EQ(f.h.Text(2, 68, 9), "Main Menu");
  EXPECT_EQ(f.h.Text(7, 27, 1), "\xDA");
  EXPECT_EQ(f.h.Text(16, 57, 1), "\xD9");
  EXPECT_EQ(f.h.Text(8, 28, 17), "F1 - General Help");
  EXPECT_EQ(f.h.Text(15, 28, 10), "F10 - Quit");
  EXPECT_EQ(f.h.Text(18, 36, 11), "Norvik Labs");
  EXPECT_EQ(f.h.Text(20, 38, 7), "Rev 1.1");
  EXPECT_EQ(f.h.Cell(8, 28).bg, 2);  // entry 1 highlighted, green on black normal
  EXPECT_EQ(f.h.Cell(9, 28).fg, 2);
  EXPECT_FALSE(f.h.App().machine.text.CursorVisible());
}

TEST(MainMenu, F10QuitsToALightGreyClearedScreen) {
  MenuFixture f;
  EXPECT_TRUE(f.Run({"F10"}));
  EXPECT_EQ(f.h.Row(2), std::string(80, ' '));
  EXPECT_EQ(f.h.Cell(1, 1).fg, 7);
  EXPECT_EQ(f.h.Cell(1, 1).bg, 0);
}

TEST(MainMenu, EnterOnTheLastEntryQuits) {
  MenuFixture f;
  EXPECT_TRUE(f.Run({"End", "Enter"}));
}

TEST(MainMenu, F2FromEntry6MovesTheHighlightToEntry2) {
  MenuFixture f;
  // F2 opens the materials menu, which on this database without materials
  // shows its "not found" box until a key is pressed.
  f.Run({"Down", "Down", "Down", "Down", "Down", "F2", "Space"});
  EXPECT_EQ(f.Pos(), 2);
  EXPECT_EQ(f.h.Cell(9, 28).bg, 2);  // redrawn with entry 2 highlighted
}

TEST(MainMenu, F1ShowsHelpTopic0AndKeepsTheHighlight) {
  MenuFixture f;
  std::string shown;
  f.h.fe.OnWait([&](const pc::TextScreen& s) {
    if (shown.empty() && s.TextAt(1, 1, 13) == "Help topic 0 ") shown = "yes";
  });
  f.Run({"Down", "Down", "Down", "Down", "F1", "Space"});
  EXPECT_EQ(shown, "yes");
  EXPECT_EQ(f.Pos(), 5);
  EXPECT_EQ(f.h.Cell(12, 28).bg, 2);
}

TEST(MainMenu, HotKeysAndEntriesOpenTheirHelpTopics) {
  const struct {
    std::vector<std::string> keys;
    const char* topic;
    int pos;
  } cases[] = {
      {{"F4"}, "Help topic 14", 1},
      {{"F6"}, "Help topic 21", 1},
      {{"@"}, "Help topic 14", 4},   // hot key of entry 4
      {{"d"}, "Help topic 21", 6},   // "D" picks entry 6, in either case
      {{";"}, "Help topic 0", 1},
      {{"Down", "Down", "Down", "Enter"}, "Help topic 14", 4},
  };
  for (const auto& c : cases) {
    MenuFixture f;
    f.Run(c.keys);
    EXPECT_EQ(f.h.Text(1, 1, 13), std::string(c.topic) + (std::string(c.topic).size() < 13 ? " " : ""))
        << c.keys.back();
    EXPECT_EQ(f.Pos(), c.pos) << c.keys.back();
  }
}

TEST(MainMenu, OtherKeysOnlyRedraw) {
  MenuFixture f;
  f.Run({"Down", "Esc", "x", "F7", "Shift-F4"});
  EXPECT_EQ(f.Pos(), 2);
  EXPECT_EQ(f.h.Text(2, 68, 9), "Main Menu");
  EXPECT_EQ(f.h.Cell(9, 28).bg, 2);
}

TEST(MainMenu, CPicksTheOutlinesEntry) {
  MenuFixture f;
  f.Run({"c", "Esc", "Esc"});  // the viewer's help topic, then the viewer itself
  EXPECT_EQ(f.Pos(), 5);
  EXPECT_EQ(f.h.Text(2, 68, 9), "Main Menu");  // back at the menu
  EXPECT_FALSE(f.h.App().machine.InGraphics());
}

TEST(Run, StartUpFailureEndsWithStatus1AndLeavesTheMessage) {
  AppHarness h;
  h.Keys({"Space", "Space"});
  int status = -1;
  h.Run([&](state::App& app) { status = shell::Run(app, ""); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(h.App().endedFromStartUp);
  EXPECT_EQ(h.Text(2, 1, 23), "File Core.db1 Not Found");
}

// A front-end that the user closes once its keys have been typed: the next
// key read throws, as the window's does.
class ClosedAfterKeys : public frontends::headless::HeadlessFrontend {
 public:
  std::string NextKey() override {
    if (KeysLeft() == 0) {
      for (int row = 1; row <= pc::TextScreen::kRows; ++row) shownWhenClosed += LastFrame().RowText(row) + "\n";
      throw frontends::QuitRequested();
    }
    return HeadlessFrontend::NextKey();
  }
  std::string shownWhenClosed;  // the screen shown when it was closed
};

TEST(Run, ClosingTheFrontEndQuitsFromAnyScreenWithStatus0) {
  const struct {
    std::vector<std::string> keys;
    const char* shown;  // on the screen when the front-end is closed
  } cases[] = {
      {{}, "Any Key to Continue"},  // the disclaimer
      {{"Space"}, "Main Menu"},
      {{"Space", "F3"}, "Selection Menu"},
      {{"Space", "F3", "F3"}, "P1 "},  // the core browse
      {{"Space", "F1"}, "Help topic 0"},
  };
  for (const auto& c : cases) {
    AppHarness h;
    testsupport::WriteSimpleDatabase(h.fx, 3);
    ClosedAfterKeys fe;
    for (const std::string& name : c.keys) fe.Type(pc::keys::KeyFromName(name));
    state::App app(fe);
    app.db.dir = h.fx.Dir();
    const int status = shell::Run(app, "");
    const std::string path = c.keys.empty() ? "(none)" : c.keys.back();
    EXPECT_EQ(status, 0) << path;
    EXPECT_FALSE(app.endedFromStartUp) << path;
    EXPECT_NE(fe.shownWhenClosed.find(c.shown), std::string::npos) << path << ":\n" << fe.shownWhenClosed;
    EXPECT_FALSE(app.machine.InGraphics()) << path;
    for (int row = 1; row <= pc::TextScreen::kRows; ++row)
      EXPECT_EQ(app.machine.text.RowText(row), std::string(80, ' ')) << path << " row " << row;
    EXPECT_EQ(app.machine.text.At(1, 1).fg, 7) << path;
    EXPECT_EQ(app.machine.text.At(1, 1).bg, 0) << path;
  }
}

}  // namespace
