// The key script of the headless front-end and its screen dumps.
#include "frontends/headless/HeadlessFrontend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "pc/Keyboard.h"

namespace {

using frontends::headless::ParseScript;
namespace keys = pc::keys;

std::vector<std::string> KeysOf(const std::string& script, std::string* error = nullptr) {
  std::string err;
  auto tokens = ParseScript(script, &err);
  if (error) *error = err;
  std::vector<std::string> out;
  for (const auto& t : tokens) out.push_back(t.dump ? "<dump>" : t.key);
  return out;
}

TEST(HeadlessScript, NamesCharactersAndQuotedText) {
  const struct {
    const char* script;
    std::vector<std::string> keys;
  } cases[] = {
      {"a 7 ?", {"a", "7", "?"}},
      {"F1 f10 Shift-F4 shift-f9", {keys::kF1, keys::kF10, keys::kShiftF4, keys::kShiftF9}},
      {"Ctrl-F5 Alt-F1 F12", {keys::Function(5, keys::Mod::kCtrl), keys::Function(1, keys::Mod::kAlt),
                              keys::Function(12)}},
      {"Enter Esc Tab Shift-Tab Space Backspace",
       {keys::kEnter, keys::kEscape, keys::kTab, keys::kShiftTab, keys::kSpace, keys::kBackspace}},
      {"Up Down Left Right PgUp PgDn Home End",
       {keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kPgUp, keys::kPgDn, keys::kHome, keys::kEnd}},
      {"\"ab c\"", {"a", "b", " ", "c"}},
      {"\"say \\\"hi\\\"\"", {"s", "a", "y", " ", "\"", "h", "i", "\""}},
      {"\"\xC3\xA9\"", {"\x82"}},  // é typed as CP437
      {"F3 # the rest is a comment F4\nDump Enter", {keys::kF3, "<dump>", keys::kEnter}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(KeysOf(c.script, &error), c.keys) << c.script;
    EXPECT_EQ(error, "") << c.script;
  }
}

TEST(HeadlessScript, BadTokensNameTheirLine) {
  std::string error;
  KeysOf("F1\nF2 Banana\n", &error);
  EXPECT_EQ(error, "line 2: unknown key \"Banana\"");
  KeysOf("\"open", &error);
  EXPECT_EQ(error, "line 1: unterminated quoted text");
}

// Each token as "<dump>", the key, or "poll:" and the key for a polled one.
std::vector<std::string> PolledOf(const std::string& script, std::string* error) {
  std::vector<std::string> out;
  for (const auto& t : ParseScript(script, error))
    out.push_back(t.dump ? "<dump>" : (t.poll ? "poll:" : "") + t.key);
  return out;
}

TEST(HeadlessScript, PollMarksTheNextKeyOnly) {
  const struct {
    const char* script;
    std::vector<std::string> tokens;
  } cases[] = {
      {"Poll Esc", {"poll:" + std::string(keys::kEscape)}},
      {"a POLL b c", {"a", "poll:b", "c"}},
      {"poll \"xy\" z", {"poll:x", "y", "z"}},                 // the first character of the text
      {"Dump Poll Dump q Dump", {"<dump>", "<dump>", "poll:q", "<dump>"}},  // dumps stay in place
      {"Poll # the key is on the next line\nF7", {"poll:" + keys::Function(7)}},
      {"Poll Poll k l", {"poll:k", "l"}},
      {"Poll \"\" m", {"poll:m"}},                             // empty text types no key
      {"p o l l", {"p", "o", "l", "l"}},                       // single letters stay keys
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(PolledOf(c.script, &error), c.tokens) << c.script;
    EXPECT_EQ(error, "") << c.script;
  }
  std::string error;
  EXPECT_EQ(PolledOf("a\nPoll\nDump\n", &error), (std::vector<std::string>{"a", "<dump>"}));
  EXPECT_EQ(error, "line 2: Poll with no key after it");
}

// "Click ROW COL" types a click on that cell; its numbers stand on its own
// line, and the words around it keep their meaning.
TEST(HeadlessScript, ClickNamesACellOnItsLine) {
  using frontends::ClickKey;
  const struct {
    const char* script;
    std::vector<std::string> keys;
  } cases[] = {
      {"Click 3 10", {ClickKey(3, 10)}},
      {"click 25 80 CLICK 1 1", {ClickKey(25, 80), ClickKey(1, 1)}},
      {"a Click 7 2 7 2", {"a", ClickKey(7, 2), "7", "2"}},  // the numbers after the cell are keys
      {"Poll Click 4 4", {ClickKey(4, 4)}},
      {"c l i c k", {"c", "l", "i", "c", "k"}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(KeysOf(c.script, &error), c.keys) << c.script;
    EXPECT_EQ(error, "") << c.script;
  }
  const struct {
    const char* script;
    const char* error;
  } bad[] = {
      {"Esc\nClick 3", "line 2: Click needs a row and a column"},
      {"Click 3\n10", "line 1: Click needs a row and a column"},
      {"Click x 10", "line 1: Click needs a row and a column"},
      {"Click 26 1", "line 1: Click off the screen (rows 1-25, columns 1-80)"},
      {"Click 1 81", "line 1: Click off the screen (rows 1-25, columns 1-80)"},
      {"Click 0 5", "line 1: Click off the screen (rows 1-25, columns 1-80)"},
      {"Click 100 5", "line 1: Click needs a row and a column"},
  };
  for (const auto& b : bad) {
    std::string error;
    KeysOf(b.script, &error);
    EXPECT_EQ(error, b.error) << b.script;
  }
}

// A click key carries its cell, and no other key string reads as a click.
TEST(ClickKey, CarriesItsCellAndNothingElseIsAClick) {
  for (auto [row, col] : {std::pair{1, 1}, {25, 80}, {13, 97 - 17}, {10, 26}}) {
    const std::string key = frontends::ClickKey(row, col);
    ASSERT_EQ(key.size(), 4u);
    const auto cell = frontends::ClickedCell(key);
    ASSERT_TRUE(cell.has_value()) << row << "," << col;
    EXPECT_EQ(*cell, (frontends::ScreenCell{row, col}));
  }
  EXPECT_EQ(frontends::ClickKey(0, 1), "");
  EXPECT_EQ(frontends::ClickKey(26, 1), "");
  EXPECT_EQ(frontends::ClickKey(1, 81), "");
  for (const std::string& other : {keys::kF1, keys::kEnter, std::string("a"), keys::Special(frontends::kClickScan),
                                   std::string{'\0', '\x3B', '\x01', '\x01'},
                                   std::string{'\0', static_cast<char>(frontends::kClickScan), '\x1A', '\x01'}})
    EXPECT_FALSE(frontends::ClickedCell(other).has_value()) << keys::KeyName(other);
}

TEST(HeadlessFrontend, KeyReadyOnlyForAPolledKeyAndKeysKeepTheirOrder) {
  frontends::headless::HeadlessFrontend fe;
  std::string error;
  fe.Queue(ParseScript("a Poll Esc b Poll c", &error));
  ASSERT_EQ(error, "");
  EXPECT_FALSE(fe.KeyReady()) << "a plain key is never typed ahead of a poll";
  EXPECT_EQ(fe.NextKey(), "a");
  EXPECT_TRUE(fe.KeyReady());
  EXPECT_TRUE(fe.KeyReady()) << "asking does not take the key";
  EXPECT_EQ(fe.KeysLeft(), 3u);
  EXPECT_EQ(fe.NextKey(), keys::kEscape);
  EXPECT_FALSE(fe.KeyReady());
  EXPECT_EQ(fe.NextKey(), "b");
  EXPECT_EQ(fe.NextKey(), "c") << "a polled key is also taken by a wait that comes first";
  EXPECT_FALSE(fe.KeyReady()) << "no key left";
  EXPECT_THROW(fe.NextKey(), frontends::headless::ScriptEnded);
}

TEST(HeadlessFrontend, DumpsBeforeAPolledKeyWriteTheScreenOfThePollThatTakesIt) {
  frontends::headless::HeadlessFrontend fe;
  std::ostringstream out;
  fe.DumpTo(&out);
  std::string error;
  fe.Queue(ParseScript("x Dump Poll Esc", &error));
  pc::Machine m;
  m.text.Print("WAITING");
  fe.Present(m);
  EXPECT_EQ(fe.NextKey(), "x");
  m.text.Locate(1, 1);
  m.text.Print("PRINTING");
  fe.Present(m);
  EXPECT_TRUE(fe.KeyReady()) << "the key after Poll is seen past the Dump";
  EXPECT_EQ(out.str(), "") << "a poll writes nothing until the key is taken";
  EXPECT_EQ(fe.NextKey(), keys::kEscape);
  EXPECT_EQ(out.str().substr(0, 8), "PRINTING");
}

TEST(HeadlessFrontend, DumpWritesTheLastPresentedScreenAndTheEndThrows) {
  frontends::headless::HeadlessFrontend fe;
  std::ostringstream out;
  fe.DumpTo(&out);
  std::string error;
  fe.Queue(ParseScript("Dump x", &error));
  pc::Machine m;
  m.text.Locate(3, 5);
  m.text.Print("\xC9\xCD");  // ╔═
  fe.Present(m);
  EXPECT_EQ(fe.NextKey(), "x");
  std::string text = out.str();
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  std::istringstream lines(text);
  std::string line;
  for (int r = 1; r <= 3; ++r) std::getline(lines, line);
  EXPECT_EQ(line, "    \u2554\u2550" + std::string(74, ' '));
  EXPECT_THROW(fe.NextKey(), frontends::headless::ScriptEnded);
}

}  // namespace
