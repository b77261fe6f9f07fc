// GetKey: the upper-casing every key goes through, quirks included.
#include "ui/Keys.h"

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "pc/Keyboard.h"

namespace {

namespace keys = pc::keys;

struct KeyCase {
  std::string typed;
  std::string expected;
  const char* what;
};

TEST(GetKey, UpperCasesLettersAndTheCp437LettersAndScanCodes97To122) {
  const KeyCase cases[] = {
      {"q", "Q", "plain letter"},
      {"Q", "Q", "capital stays"},
      {"5", "5", "digit"},
      {"\x82", "\x90", "e acute becomes E acute"},
      {"\x84", "\x8E", "a umlaut"},
      {"\x94", "\x99", "o umlaut"},
      {"\x81", "\x9A", "u umlaut"},
      {"\xA4", "\xA5", "n tilde"},
      {"\x86", "\x8F", "a ring"},
      {"\x87", "\x80", "c cedilla"},
      {keys::kF1, keys::kF1, "F1 is untouched"},
      {keys::Function(1, keys::Mod::kAlt), keys::kUp, "Alt-F1 (104) arrives as Up (72)"},
      {keys::Function(9, keys::Mod::kAlt), keys::kDown, "Alt-F9 (112) arrives as Down (80)"},
      {keys::Function(7, keys::Mod::kCtrl), keys::kF10, "Ctrl-F7 (100) arrives as F10 (68)"},
      {keys::Function(5, keys::Mod::kCtrl), keys::kF8, "Ctrl-F5 (98) arrives as F8 (66)"},
      {keys::Function(2, keys::Mod::kCtrl), keys::Function(2, keys::Mod::kCtrl), "Ctrl-F2 (95) untouched"},
      {keys::kShiftF4, keys::kShiftF4, "Shift-F4"},
  };
  testsupport::AppHarness h;
  for (const auto& c : cases) h.fe.Type(c.typed);
  for (const auto& c : cases) {
    std::string got;
    h.Run([&](state::App& app) { got = ui::GetKey(app); });
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(GetKey, PresentsTheScreenBeforeWaiting) {
  testsupport::AppHarness h;
  h.App().machine.text.Print("shown");
  h.fe.Type("x");
  h.Run([](state::App& app) { ui::GetKey(app); });
  EXPECT_EQ(h.fe.LastFrame().TextAt(1, 1, 5), "shown");
}

TEST(GetKey, RawKeyKeepsTheCase) {
  testsupport::AppHarness h;
  h.fe.Type("q");
  std::string got;
  h.Run([&](state::App& app) { got = ui::GetRawKey(app); });
  EXPECT_EQ(got, "q");
}

// Clicks reach only the screens that ask for them: GetKey and GetRawKey
// wait on past them, GetKeyOrClick hands each one over as it came and
// upper-cases the keys between.
TEST(GetKey, ClicksPassByUnlessAskedFor) {
  testsupport::AppHarness h;
  h.fe.Type({frontends::ClickKey(4, 10), "q", frontends::ClickKey(25, 80), "r", frontends::ClickKey(1, 1), "s"});
  std::vector<std::string> got;
  h.Run([&](state::App& app) {
    got.push_back(ui::GetKey(app));
    got.push_back(ui::GetRawKey(app));
    got.push_back(ui::GetKeyOrClick(app));
    got.push_back(ui::GetKeyOrClick(app));
  });
  EXPECT_EQ(got, (std::vector<std::string>{"Q", "r", frontends::ClickKey(1, 1), "S"}));
  const auto cell = frontends::ClickedCell(got[2]);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(*cell, (frontends::ScreenCell{1, 1}));
}

// A key scripted for a poll is on the keyboard before the program asks, so
// emptying the keyboard drops it, as it drops a key typed ahead on a PC.
TEST(FlushKeys, DropsPolledKeysAndKeepsTheKeyTypedAtTheWait) {
  testsupport::AppHarness h;
  std::string error;
  h.fe.Queue(frontends::headless::ParseScript("Poll a Poll b c", &error));
  ASSERT_EQ(error, "");
  std::string got;
  h.Run([&](state::App& app) {
    ui::FlushKeys(app);
    EXPECT_EQ(h.fe.KeysLeft(), 1u);
    got = ui::GetKey(app);
  });
  EXPECT_EQ(got, "C");
}

}  // namespace
