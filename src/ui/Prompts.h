// Typed input: a line of text, a number, and the boxed record-number prompt.
#pragma once

#include <string>
#include <string_view>

namespace ui { struct Console; }

namespace ui {

// Prints `prompt` at the cursor (then "? " when `questionMark`), shows the
// cursor and reads a line until Enter. Typed characters are kept as typed
// (not upper-cased). Backspace removes the last character; Escape clears the
// line; function and cursor keys are ignored. A line is at most `maxLength`
// characters (0: no limit of its own, up to 255), and never longer than the
// room left on the row, so entry never wraps or scrolls; callers whose entry
// stands in a box pass the room the box has. After Enter the cursor is
// hidden and, with `lineBreak`, moves to column 1 of the next row;
// otherwise it stays behind the typed text.
std::string TextEntry(Console& app, std::string_view prompt, bool questionMark, bool lineBreak,
                      int maxLength = 0);

// The text criteria of the selection menus: `prompt` and the typed line in
// a box under the menu (row 22, column 20, one row of 40 columns); typing
// stops at the box's right edge. Empty input sounds ErrorBuzz and answers
// false.
bool AskTextUnderMenu(Console& app, std::string_view prompt, std::string& typed);

// The same display; the line is read as a single-precision number, a decimal
// comma ("0,8") as a decimal point. A line that is not a number (an empty
// line, letters, trailing junk, thousands separators) gives kNotANumber, a
// negative value that every caller's range check refuses.
float NumberEntry(Console& app, std::string_view prompt, bool questionMark, bool lineBreak,
                  int maxLength = 0);
inline constexpr float kNotANumber = -1.0f;

// Parses typed text as NumberEntry does.
float ParseNumber(std::string_view text);

struct RecordNumberAnswer {
  bool refused = true;
  int position = 0;  // 1..coreCount when not refused; 0 when refused
};

// "Record Number: " in a box over rows 12-14, columns 30-53. A number below 1
// or above `coreCount` is refused; otherwise it is rounded to the nearest
// whole position. With `ownColours` the box is black on light grey; without,
// the colours in force are used (for use over a graphics screen).
RecordNumberAnswer RecordNumberPrompt(Console& app, int coreCount, bool ownColours = true);

}  // namespace ui
