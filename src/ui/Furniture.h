// Screen furniture shared by every screen: colour roles, boxes, the title
// line, the pause prompt and the two tones.
#pragma once

#include <string_view>

namespace ui { struct Console; }

namespace ui {

// Colour roles of the configuration.
void SetNormal(Console& app);     // fgColor on bgColor
void SetHighlight(Console& app);  // hlColor on bgColor
void SetInverse(Console& app);    // bgColor on fgColor
void SetColor(Console& app, int fg, int bg);

// Prints text at (row, col) in the current colours.
void PrintAt(Console& app, int row, int col, std::string_view text);

// A box on the text screen: the frame's top-left corner at (top, left), and
// the inner rows and columns inside the frame.
struct Box {
  int top = 1;
  int left = 1;
  int rows = 1;
  int columns = 1;
};

// A single-line frame around `box`. The inside is overwritten with blanks in
// the current colours. Leaves the cursor at (top + 1, left + 1), hidden.
void DrawBox(Console& app, Box box);

// Clears the screen in the current colours and draws the product title box
// over rows 1-3; the cursor stays on row 2 after the title.
void TitleLine(Console& app);

// "Any Key to Continue..." at (row, 30), then waits for one key, which it
// answers (most callers discard it).
std::string AnyKeyPrompt(Console& app, int row);

// A refused key or impossible action: 200 Hz for one tick, always.
void ErrorBuzz(Console& app);
// An accepted action: 2000 Hz for 0.3 tick, only when sound is on.
void KeyClick(Console& app);

// CP437 box-drawing characters.
inline constexpr char kBoxTopLeft = '\xDA';
inline constexpr char kBoxTopRight = '\xBF';
inline constexpr char kBoxBottomLeft = '\xC0';
inline constexpr char kBoxBottomRight = '\xD9';
inline constexpr char kBoxHorizontal = '\xC4';
inline constexpr char kBoxVertical = '\xB3';

}  // namespace ui
