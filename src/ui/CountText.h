// Counts and record numbers in four-digit fields.
//
// The screens give counts and record numbers a "####" field, but a database
// holds up to 32,766 cores, so from 10,000 on such a value has five digits.
// Through the mask it would print as "%" and the five digits: six characters
// in a field of four, running over a frame or a grid line, and leaving digits
// behind when a shorter value is printed over it. Here the value is shown
// whole instead, without the "%", and its fifth digit goes into the one
// column next to the field that its screen sets aside for it. Below 10,000
// that column is given back, so no digit of an earlier, larger value stays.
//
// Up to 9,999 everything here prints exactly what "####" prints, in the same
// cells and colours.
#pragma once

#include <optional>
#include <string>

namespace ui { struct Console; }

namespace ui {

// The value as a mask of `width` "#" shows it (right-aligned, blank-filled),
// or, when it needs more positions, its digits whole and nothing else: never
// the "%" of an overflowing mask. With width 4, 9999 gives "9999", 12 gives
// "  12" and 32766 gives "32766".
std::string CountText(int value, int width = 4);

// The column next to a four-digit field that takes a fifth digit.
enum class FifthDigit {
  kLeft,   // the column before the field: the last digit stays in place
  kRight,  // the column after it, for a field that starts in column 1
};

// A foreground and background colour.
struct Colours {
  int fg = 0;
  int bg = 0;
};

// Prints `value` (0..99,999) in the four-digit field at (row, col) in the
// colours in force, a fifth digit in the column `side` names. Below 10,000
// that column shows `rest` as its screen shows it when no number is there (a
// blank, or a grid line), in `restColours` (the normal colours when not
// given), which also blanks a fifth digit left by an earlier value. The
// colours in force are kept; the cursor ends after whichever of the field and
// the column comes last.
void PrintCount(Console& app, int row, int col, int value, FifthDigit side = FifthDigit::kLeft,
                char rest = ' ', std::optional<Colours> restColours = std::nullopt);

// The field at (row, col) blank in the colours in force, and the column
// before it given back as PrintCount does (for a count shown only when above
// 0, where an earlier value may have left a fifth digit).
void BlankCount(Console& app, int row, int col);

}  // namespace ui
