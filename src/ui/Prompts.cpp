// Text, number and record-number entry.
#include "ui/Prompts.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "pc/Keyboard.h"
#include "ui/Console.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

namespace ui {

std::string TextEntry(Console& app, std::string_view prompt, bool questionMark, bool lineBreak,
                      int maxLength) {
  pc::TextScreen& s = app.machine.text;
  s.Print(prompt);
  if (questionMark) s.Print("? ");
  const int startRow = s.CursorRow();
  const int startCol = s.CursorCol();
  // Room up to column 79, so the last character never forces a wrap.
  int room = pc::TextScreen::kCols - startCol;
  if (room > 255) room = 255;
  if (maxLength > 0 && room > maxLength) room = maxLength;
  if (room < 0) room = 0;

  std::string text;
  s.ShowCursor(true);
  for (;;) {
    s.Locate(startRow, startCol + static_cast<int>(text.size()));
    std::string key = GetRawKey(app);
    if (key.size() != 1) continue;  // function, cursor and editing keys
    unsigned char c = static_cast<unsigned char>(key[0]);
    if (c == 13) break;
    if (c == 8) {
      if (!text.empty()) {
        text.pop_back();
        s.Locate(startRow, startCol + static_cast<int>(text.size()));
        s.PutChar(' ');
      }
    } else if (c == 27) {
      s.Locate(startRow, startCol);
      for (size_t i = 0; i < text.size(); ++i) s.PutChar(' ');
      text.clear();
    } else if (c >= 32 && static_cast<int>(text.size()) < room) {
      s.Locate(startRow, startCol + static_cast<int>(text.size()));
      s.PutChar(c);
      text.push_back(static_cast<char>(c));
    }
  }
  s.Locate(startRow, startCol + static_cast<int>(text.size()));
  s.ShowCursor(false);
  if (lineBreak) s.LineBreak();
  return text;
}

float ParseNumber(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  // An empty line is no number either: Enter alone keeps the value it would
  // have replaced.
  if (a == b) return kNotANumber;
  std::string t(text.substr(a, b - a));
  // BASIC also takes "D" as an exponent letter.
  for (char& c : t)
    if (c == 'd' || c == 'D') c = 'E';
  // A decimal comma ("0,8") reads as a decimal point; a comma beside a point,
  // or a second comma, is a thousands separator and not taken.
  const size_t comma = t.find(',');
  if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos &&
      t.find('.') == std::string::npos)
    t[comma] = '.';
  // Only plain decimal numbers: no hex, no inf or nan spelled out.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return kNotANumber;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return kNotANumber;
  return v;
}

float NumberEntry(Console& app, std::string_view prompt, bool questionMark, bool lineBreak,
                  int maxLength) {
  return ParseNumber(TextEntry(app, prompt, questionMark, lineBreak, maxLength));
}

RecordNumberAnswer RecordNumberPrompt(Console& app, int coreCount, bool ownColours) {
  if (ownColours) SetColor(app, 0, 7);
  DrawBox(app, {12, 30, 1, 22});
  // The box has room for five digits after "Record Number: ? ".
  float n = NumberEntry(app, "Record Number: ", true, false, 5);
  RecordNumberAnswer answer;
  if (n > static_cast<float>(coreCount) || n < 1.0f) {
    answer.refused = true;
    answer.position = 0;
  } else {
    answer.refused = false;
    answer.position = static_cast<int>(std::lround(n));
  }
  return answer;
}

bool AskTextUnderMenu(Console& app, std::string_view prompt, std::string& typed) {
  DrawBox(app, {22, 20, 1, 40});
  app.machine.text.Locate(23, 21);
  typed = TextEntry(app, prompt, false, false, 40 - static_cast<int>(prompt.size()));
  if (typed.empty()) {
    ErrorBuzz(app);
    return false;
  }
  return true;
}

}  // namespace ui
