// Checks the shipped help file against the rules the help viewer relies on.
//
// The viewer reads corvane.hlp line by line and never pages on its own:
// topic n is the text after the n-th line that is exactly "#", a line
// starting with "!" is a page break that shows "More..." on row 25, and
// every other line goes to the screen as it stands. So a page of more than
// 24 lines scrolls, a line of 80 or more characters wraps, and a "#" line
// with trailing blanks silently shifts every later topic by one. The file
// is edited by hand, which is why these rules are checked byte for byte.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLastTopic = 21;       // topics 0..21 are opened by the program
constexpr std::size_t kMaxPageLines = 24;    // rows 1-24; row 25 holds the pause prompt
constexpr std::size_t kMaxLineLength = 79;   // column 80 would wrap onto the next row

std::string ReadHelpFileBytes() {
  std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/data/corvane.hlp", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at CR LF only, so a stray CR or LF stays inside a line and is caught
// by the byte check.
std::vector<std::string> SplitCrlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));  // unterminated tail
  return lines;
}

bool IsSeparator(const std::string& line) { return line == "#"; }
bool IsPageBreak(const std::string& line) { return !line.empty() && line[0] == '!'; }

}  // namespace

TEST(HelpFileTest, EveryLineIsShortPrintableAsciiEndedByCrLf) {
  const std::string bytes = ReadHelpFileBytes();
  ASSERT_FALSE(bytes.empty()) << "data/corvane.hlp is missing or empty";
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "the last line must end with CR LF";

  const std::vector<std::string> lines = SplitCrlfLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + line + "\"");
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      ASSERT_TRUE(byte >= 32 && byte <= 126)
          << "byte " << static_cast<int>(byte) << " (a bare CR or LF, a tab or a non-ASCII byte)";
    }
    EXPECT_LE(line.size(), kMaxLineLength);
    if (!line.empty() && line[0] == '#') {
      EXPECT_TRUE(IsSeparator(line)) << "a line starting with # must be the separator alone";
    }
  }
}

TEST(HelpFileTest, TopicsZeroToTwentyOneExistAndEveryPageFitsTheScreen) {
  const std::vector<std::string> lines = SplitCrlfLines(ReadHelpFileBytes());
  ASSERT_FALSE(lines.empty()) << "data/corvane.hlp is missing or empty";

  // Each topic is a list of pages; each page counts its shown lines and
  // whether any of them holds more than blanks.
  struct Page {
    std::size_t shown = 0;
    bool hasText = false;
    std::size_t firstLine = 0;  // 1-based line number where the page starts
  };
  std::vector<std::vector<Page>> topics(1, std::vector<Page>(1, Page{0, false, 1}));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (IsSeparator(line)) {
      topics.emplace_back(1, Page{0, false, i + 2});
    } else if (IsPageBreak(line)) {
      topics.back().emplace_back(Page{0, false, i + 2});
    } else {
      Page& page = topics.back().back();
      ++page.shown;
      page.hasText = page.hasText || line.find_first_not_of(' ') != std::string::npos;
    }
  }

  ASSERT_EQ(topics.size(), kLastTopic + 1) << "expected exactly " << kLastTopic << " separator lines";
  for (std::size_t t = 0; t < topics.size(); ++t) {
    for (const Page& page : topics[t]) {
      SCOPED_TRACE("topic " + std::to_string(t) + ", page starting at line " +
                   std::to_string(page.firstLine));
      EXPECT_LE(page.shown, kMaxPageLines) << "the page would scroll off the screen";
      // An empty page shows "More..." over a blank screen, or a blank topic.
      EXPECT_TRUE(page.hasText) << "the page shows no text";
    }
  }
}
