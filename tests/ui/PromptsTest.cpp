// Text and number entry, and the record-number prompt.
#include "ui/Prompts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "AppHarness.h"

namespace {

using testsupport::AppHarness;

TEST(TextEntry, EchoesKeepsCaseAndEditsWithBackspace) {
  AppHarness h;
  h.App().machine.text.Locate(23, 21);
  h.Keys({"\"3c9\"", "Backspace", "\"0 x\"", "Enter"});
  std::string got;
  h.Run([&](state::App& app) { got = ui::TextEntry(app, "pn: ", false, false); });
  EXPECT_EQ(got, "3c0 x");
  EXPECT_EQ(h.Text(23, 21, 10), "pn: 3c0 x ");
  EXPECT_EQ(h.App().machine.text.CursorCol(), 30);  // stays behind the text
  EXPECT_FALSE(h.App().machine.text.CursorVisible());
}

TEST(TextEntry, ShowsTheCursorWhileTyping) {
  AppHarness h;
  h.Keys({"a"});
  bool visible = false;
  int col = 0;
  h.fe.OnWait([&](const pc::TextScreen& s) {
    visible = s.CursorVisible();
    col = s.CursorCol();
  });
  h.Run([&](state::App& app) { ui::TextEntry(app, "String: ", false, false); });
  EXPECT_TRUE(visible);
  EXPECT_EQ(col, 10);  // waiting for the second key, after "String: a"
}

TEST(TextEntry, EscapeClearsTheLineAndEmptyEnterGivesEmptyText) {
  AppHarness h;
  h.Keys({"\"abc\"", "Esc", "Enter"});
  std::string got = "x";
  h.Run([&](state::App& app) { got = ui::TextEntry(app, "", false, true); });
  EXPECT_EQ(got, "");
  EXPECT_EQ(h.Text(1, 1, 3), "   ");
  EXPECT_EQ(h.App().machine.text.CursorRow(), 2);  // line break after Enter
}

TEST(TextEntry, StopsAtTheEndOfTheRow) {
  AppHarness h;
  h.App().machine.text.Locate(5, 70);
  h.Keys({"\"0123456789ABCDEF\"", "Enter"});
  std::string got;
  h.Run([&](state::App& app) { got = ui::TextEntry(app, "", true, false); });
  EXPECT_EQ(got, "01234567");  // "? " at 70-71, text in 72-79
  EXPECT_EQ(h.Text(6, 1, 5), "     ");
}

TEST(TextEntry, AMaximumLengthKeepsTheTextInsideItsBox) {
  AppHarness h;
  h.Keys({"\"123456789\"", "Enter"});
  std::string got;
  h.Run([&](state::App& app) { got = ui::TextEntry(app, "n: ", false, false, 4); });
  EXPECT_EQ(got, "1234");
  EXPECT_EQ(h.Text(1, 1, 9), "n: 1234  ");
}

TEST(ParseNumber, ReadsNumbersAndRefusesEverythingElse) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"12", 12},        {" 2.6 ", 2.6f},  {"-3", -3},      {"1e3", 1000},
      {"1.5D2", 150},    {".5", 0.5f},     {"0,8", 0.8f},  {" 1,5 ", 1.5f},
      {",25", 0.25f},    {"-2,5e1", -25},
      {"", ui::kNotANumber},               {"   ", ui::kNotANumber},
      {"x", ui::kNotANumber},              {"abc", ui::kNotANumber},
      {"12abc", ui::kNotANumber},          {"0x10", ui::kNotANumber},
      {"inf", ui::kNotANumber},            {"1e99", ui::kNotANumber},
      {",", ui::kNotANumber},              {".", ui::kNotANumber},
      {"1,000.5", ui::kNotANumber},        {"1,000,000", ui::kNotANumber},
      {"0,8,", ui::kNotANumber},           {"1.5,", ui::kNotANumber},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ui::ParseNumber(c.text), c.expected) << c.text;
}

TEST(RecordNumberPrompt, RefusesOutsideOneToCoreCountAndRoundsInside) {
  const struct {
    const char* typed;
    bool refused;
    int position;
  } cases[] = {
      {"0", true, 0},  {"-1", true, 0}, {"11", true, 0}, {"2.6", false, 3},
      {"10", false, 10}, {"1", false, 1}, {"x", true, 0}, {"", true, 0},
      {"2,6", false, 3}, {"0,8", true, 0},
  };
  for (const auto& c : cases) {
    AppHarness h;
    h.App().db.coreCount = 10;
    h.Keys({std::string("\"") + c.typed + "\"", "Enter"});
    ui::RecordNumberAnswer a;
    h.Run([&](state::App& app) { a = ui::RecordNumberPrompt(app, app.db.coreCount); });
    EXPECT_EQ(a.refused, c.refused) << c.typed;
    EXPECT_EQ(a.position, c.position) << c.typed;
    EXPECT_EQ(h.Text(13, 31, 17), "Record Number: ? ");
    EXPECT_EQ(h.Cell(12, 30).fg, 0);
    EXPECT_EQ(h.Cell(12, 30).bg, 7);
    EXPECT_EQ(h.Text(14, 53, 1), "\xD9");
  }
}

TEST(RecordNumberPrompt, TypingNeverRunsOverTheBox) {
  AppHarness h;
  h.App().db.coreCount = 30000;
  h.Keys({"\"1234567\"", "Enter"});
  ui::RecordNumberAnswer a;
  h.Run([&](state::App& app) { a = ui::RecordNumberPrompt(app, app.db.coreCount); });
  EXPECT_EQ(a.position, 12345);
  EXPECT_EQ(h.Text(13, 53, 1), "\xB3");  // the right border is intact
}

TEST(RecordNumberPrompt, SecondFormKeepsTheColoursInForce) {
  AppHarness h;
  h.App().db.coreCount = 3;
  h.App().machine.text.SetColor(15, 0);
  h.Keys({"2", "Enter"});
  h.Run([](state::App& app) { ui::RecordNumberPrompt(app, app.db.coreCount, false); });
  EXPECT_EQ(h.Cell(12, 30).fg, 15);
  EXPECT_EQ(h.Cell(12, 30).bg, 0);
}

}  // namespace
