// The range editor: a box under the work area with the criterion's title,
// its minimum and maximum and the units. One of the two values is
// highlighted (drawn reversed); the cursor keys move the highlight, Enter
// replaces the highlighted value, F10 ends for a search and Escape aborts.
//
//   row 16   +--------------+      box at (16, 33), 4 inner rows, as wide
//   row 17   |title         |      as the title plus 2
//   row 18   |  min:  ##.## |
//   row 19   |  max:  ##.## |      the entry box (18, 34) opens over these
//   row 20   |units: cm^2   |      lines, which are drawn again after it
//   row 21   +--------------+
#include "ui/EditRange.h"

#include <string>

#include "pc/Keyboard.h"
#include "text/FormatMask.h"
#include "ui/Console.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace ui {
using text::FitsMask;
using text::FormatMask;

namespace {

// One value line: the label in the text colour, then the value in the
// highlight colour, or reversed (background on highlight) when it is the
// value the keys act on.
void DrawValueLine(Console& app, int row, std::string_view label, float value,
                   std::string_view mask, bool highlighted) {
  SetNormal(app);
  PrintAt(app, row, 34, label);
  if (highlighted) {
    SetColor(app, app.look.bgColor, app.look.hlColor);
  } else {
    SetHighlight(app);
  }
  app.machine.text.Print(FormatMask(mask, value));
}

void DrawLines(Console& app, std::string_view title, float min, float max, std::string_view mask,
               std::string_view units, bool minHighlighted) {
  SetNormal(app);
  PrintAt(app, 17, 34, title);
  DrawValueLine(app, 18, "  min: ", min, mask, minHighlighted);
  DrawValueLine(app, 19, "  max: ", max, mask, !minHighlighted);
  SetNormal(app);
  // Padded to the box's inside: short units must still cover the corner of
  // the entry box that opened over these lines.
  std::string unitsLine = "units: " + std::string(units);
  if (unitsLine.size() < title.size() + 2) unitsLine.resize(title.size() + 2, ' ');
  PrintAt(app, 20, 34, unitsLine);
}

bool TogglesHighlight(const std::string& key) {
  namespace k = pc::keys;
  return key == k::kUp || key == k::kDown || key == k::kPgUp || key == k::kPgDn ||
         key == k::kHome || key == k::kEnd;
}

}  // namespace

bool EditRange(Console& app, std::string_view title, float& min, float& max, std::string_view mask,
               std::string_view units) {
  SetNormal(app);
  PrintAt(app, 24, 1,
              "Cursor keys highlight Min or Max, ENTER to change; F10 to search; esc to abort");
  DrawBox(app, {16, 33, 4, static_cast<int>(title.size()) + 2});

  bool minHighlighted = true;
  bool stored = false;
  for (;;) {
    DrawLines(app, title, min, max, mask, units, minHighlighted);
    const std::string key = GetKey(app);
    if (TogglesHighlight(key)) {
      minHighlighted = !minHighlighted;
    } else if (key == pc::keys::kEnter) {
      KeyClick(app);
      DrawBox(app, {18, 34, 1, 10});
      app.machine.text.Locate(19, 35);
      // The box has ten columns: eight for the number after ": ".
      const float n = NumberEntry(app, ": ", false, true, 8);
      // Text that is not a number comes back negative and is refused here;
      // so is a number the mask cannot show, which would run over the box.
      const bool refused = n < 0.0f || (minHighlighted && n > max) ||
                           (!minHighlighted && n < min) || !FitsMask(mask, n);
      if (refused) {
        ErrorBuzz(app);
      } else {
        (minHighlighted ? min : max) = n;
        stored = true;
      }
    } else if (key == pc::keys::kF10) {
      return stored;
    } else if (key == pc::keys::kEscape) {
      return false;
    } else {
      ErrorBuzz(app);
    }
  }
}

}  // namespace ui
