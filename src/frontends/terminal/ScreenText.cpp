// Plain text the terminal front-end shows outside the PC screen.
#include "frontends/terminal/ScreenText.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "pc/Cp437.h"

namespace frontends::terminal {

namespace {

bool ShowsBlank(char c) {
  auto b = static_cast<unsigned char>(c);
  return b == ' ' || b == 0 || b == 255;
}

}  // namespace

std::string ReprintText(const pc::TextScreen& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= pc::TextScreen::kRows; ++r) {
    std::string row = screen.RowText(r);
    while (!row.empty() && ShowsBlank(row.back())) row.pop_back();
    rows.push_back(std::move(row));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += pc::cp437::ToUtf8(row) + "\n";
  return out;
}

std::vector<std::string> TooSmallLines(int width, int height, bool windowOffered) {
  // A size ("80 x 25;") is one word to the line breaking: its blanks are
  // held as kJoin until the lines are made.
  constexpr char kJoin = '\x01';
  auto size = [](int w, int h) {
    return std::to_string(w) + kJoin + 'x' + kJoin + std::to_string(h);
  };
  const std::string text = "Corvane needs a terminal of at least " +
                           size(pc::TextScreen::kCols, pc::TextScreen::kRows) + "; this one is " +
                           size(width, height) +
                           (windowOffered ? ". Please enlarge it, or run corvane --ui=window." : ". Please enlarge it.");
  size_t limit = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    while (word.size() > limit) {  // a word wider than the terminal is cut
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (word.empty()) continue;
    if (line.empty())
      line = word;
    else if (line.size() + 1 + word.size() <= limit)
      line += " " + word;
    else
      lines.push_back(std::move(line)), line = word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  for (std::string& l : lines) std::replace(l.begin(), l.end(), kJoin, ' ');
  return lines;
}

}  // namespace frontends::terminal
