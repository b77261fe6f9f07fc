// The help viewer: topics, separators, page breaks and a missing file.
#include "ui/HelpViewer.h"

#include <gtest/gtest.h>

#include "AppHarness.h"

namespace {

using testsupport::AppHarness;

TEST(HelpViewer, ShowsOnlyItsTopicAndPauses) {
  AppHarness h;
  h.fx.WriteHelp({"zero", "one line\nsecond line", "two"});
  h.Keys({"Space"});
  bool done = h.Run([](state::App& app) { ui::HelpViewer(app, 1); });
  EXPECT_TRUE(done);
  EXPECT_EQ(h.Text(1, 1, 8), "one line");
  EXPECT_EQ(h.Text(2, 1, 11), "second line");
  EXPECT_EQ(h.Text(3, 1, 3), "   ");
  EXPECT_EQ(h.Text(25, 30, 22), "Any Key to Continue...");
}

TEST(HelpViewer, HashFollowedByBlanksIsShownAsText) {
  AppHarness h;
  h.fx.WriteHelp({"zero\n#  \nstill zero", "one"});
  h.Keys({"Space"});
  h.Run([](state::App& app) { ui::HelpViewer(app, 0); });
  EXPECT_EQ(h.Text(2, 1, 3), "#  ");
  EXPECT_EQ(h.Text(3, 1, 10), "still zero");
}

TEST(HelpViewer, PageBreakShowsMoreAndStartsAFreshPage) {
  AppHarness h;
  h.fx.WriteHelp({"page one\n!hidden text\npage two"});
  h.Run([](state::App& app) { ui::HelpViewer(app, 0); });
  // Waiting at "More...": page one is shown, the break line's text is not.
  EXPECT_EQ(h.Text(1, 1, 8), "page one");
  EXPECT_EQ(h.Text(25, 37, 7), "More...");
  EXPECT_EQ(h.Row(2).find("hidden"), std::string::npos);
}

TEST(HelpViewer, SecondPageAfterAKey) {
  AppHarness h;
  h.fx.WriteHelp({"page one\n!\npage two"});
  h.Keys({"Space", "Space"});
  EXPECT_TRUE(h.Run([](state::App& app) { ui::HelpViewer(app, 0); }));
  EXPECT_EQ(h.Text(1, 1, 8), "page two");
  EXPECT_EQ(h.Row(2).find("page one"), std::string::npos);  // cleared for the new page
  EXPECT_EQ(h.Text(25, 30, 22), "Any Key to Continue...");
}

TEST(HelpViewer, LongTopicScrollsAndThePromptOverwritesRow25) {
  AppHarness h;
  std::string topic;
  for (int i = 1; i <= 26; ++i) topic += "line " + std::to_string(i) + (i < 26 ? "\n" : "");
  h.fx.WriteHelp({topic});
  h.Keys({"Space"});
  h.Run([](state::App& app) { ui::HelpViewer(app, 0); });
  EXPECT_EQ(h.Text(1, 1, 6), "line 3");
  EXPECT_EQ(h.Text(24, 1, 7), "line 26");
  EXPECT_EQ(h.Text(25, 30, 22), "Any Key to Continue...");
}

TEST(HelpViewer, TopicBeyondTheLastShowsAnEmptyScreen) {
  AppHarness h;
  h.fx.WriteHelp({"zero", "one"});
  h.Keys({"Space"});
  h.Run([](state::App& app) { ui::HelpViewer(app, 7); });
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(h.Text(25, 30, 22), "Any Key to Continue...");
}

TEST(HelpViewer, MissingFileShowsTheBoxedMessage) {
  AppHarness h;
  h.App().helpMissing = true;
  h.Keys({"Space"});
  h.Run([](state::App& app) { ui::HelpViewer(app, 3); });
  EXPECT_EQ(h.Text(10, 20, 1), "\xDA");
  EXPECT_EQ(h.Text(13, 65, 1), "\xD9");
  EXPECT_EQ(h.Text(11, 31, 23), "Help File Not Available");
  EXPECT_EQ(h.Text(12, 30, 22), "Any Key to Continue...");
}

}  // namespace
