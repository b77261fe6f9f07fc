// PopupMenu, Checklist and the hints line.
#include "ui/Menus.h"

#include <cmath>
#include <vector>

#include "pc/Keyboard.h"
#include "ui/Console.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "text/Text.h"

namespace ui {
using text::UpperCaseChar;

namespace {

// The entries cut or padded to the box's width; at least one row, so an
// empty menu still shows a bar.
std::vector<std::string> FieldsOf(std::span<const std::string> entries, int width) {
  std::vector<std::string> out;
  for (const std::string& e : entries) {
    std::string text = e;
    text.resize(static_cast<size_t>(width > 0 ? width : 0), ' ');
    out.push_back(std::move(text));
  }
  if (out.empty()) out.emplace_back(static_cast<size_t>(width > 0 ? width : 0), ' ');
  return out;
}

}  // namespace

std::string PopupMenu(Console& app, int fg, int bg, Box box, int& position,
                      std::span<const std::string> entries, std::string_view title,
                      std::string_view hotKeys) {
  pc::TextScreen& s = app.machine.text;
  const int top = box.top, left = box.left, shownRows = box.rows, innerWidth = box.columns;
  const std::vector<std::string> fields = FieldsOf(entries, innerWidth);
  const int entryCount = static_cast<int>(fields.size());
  if (position < 1 || position > entryCount) position = 1;

  s.SetColor(fg, bg);
  std::string rule(static_cast<size_t>(innerWidth), kBoxHorizontal);
  PrintAt(app, top, left, std::string(1, kBoxTopLeft) + rule + kBoxTopRight);
  if (!title.empty())
    PrintAt(app, top, left + (innerWidth - static_cast<int>(title.size()) + 1) / 2, title);
  for (int r = 1; r <= shownRows; ++r) {
    std::string field = r <= entryCount ? fields[r - 1] : std::string(innerWidth, ' ');
    PrintAt(app, top + r, left, std::string(1, kBoxVertical) + field + kBoxVertical);
  }
  PrintAt(app, top + shownRows + 1, left, std::string(1, kBoxBottomLeft) + rule + kBoxBottomRight);
  s.ShowCursor(false);

  auto paint = [&](bool highlighted) {
    if (highlighted)
      s.SetColor(bg, fg);
    else
      s.SetColor(fg, bg);
    PrintAt(app, top + position, left + 1, fields[position - 1]);
    s.SetColor(fg, bg);
  };
  paint(true);

  std::string key;
  for (;;) {
    key = GetKey(app);
    size_t hot = key.empty() ? std::string_view::npos : hotKeys.find(key);
    if (hot != std::string_view::npos && static_cast<int>(hot) < entryCount) {
      paint(false);
      position = static_cast<int>(hot) + 1;
      paint(true);
      key = pc::keys::kEnter;
      break;
    }
    if (key == pc::keys::kLeft || key == pc::keys::kRight) continue;
    int next = position;
    if (key == pc::keys::kUp)
      next = position == 1 ? entryCount : position - 1;
    else if (key == pc::keys::kDown)
      next = position == entryCount ? 1 : position + 1;
    else if (key == pc::keys::kHome)
      next = 1;
    else if (key == pc::keys::kEnd)
      next = entryCount;
    else
      break;
    paint(false);
    position = next;
    paint(true);
  }
  SetNormal(app);
  return key;
}

void HintsLine(Console& app, int mode) {
  std::string text;
  switch (mode) {
    case 3: text = "F9-reset ALL  F5-drop this  F3-add this  F7-Only this"; break;
    case 7: text = "F3-Create a SELECT list  F4-Create an EXCLUDE list"; break;
    case 8:
    case 9: text = "F9-reset  F5-Add material to list"; break;
    default: break;
  }
  pc::TextScreen& s = app.machine.text;
  s.ShowCursor(false);
  PrintAt(app, 24, 1, "Hints: " + text + "; esc,F10");
  s.TabTo(78);
}

bool Checklist(Console& app, int lastIndexCol1, Box box, std::span<const std::string> entries,
               int entryCount, int fieldWidth, std::span<bool> marks, std::string& result) {
  pc::TextScreen& s = app.machine.text;
  const int L = lastIndexCol1;
  const int boxTop = box.top, boxLeft = box.left, boxWidth = box.columns;
  if (entryCount > static_cast<int>(entries.size())) entryCount = static_cast<int>(entries.size());
  if (entryCount > static_cast<int>(marks.size())) entryCount = static_cast<int>(marks.size());
  if (entryCount <= 0) return false;
  bool changed = false;

  auto place = [&](int i, int& row, int& col) {
    if (i <= L) {
      row = boxTop + 1 + i;
      col = boxLeft + 1;
    } else {
      row = boxTop + i - L;
      col = boxLeft + 1 + static_cast<int>(std::lround(boxWidth / 2.0));
    }
  };
  auto draw = [&](int i, bool current) {
    if (current)
      SetColor(app, app.look.bgColor, app.look.hlColor);
    else
      SetHighlight(app);
    int row, col;
    place(i, row, col);
    s.Locate(row, col);
    s.PutChar(marks[i] ? 26 : ' ');
    s.Print(entries[i]);
    s.TabTo(fieldWidth + col + 1);
  };

  HintsLine(app, 3);
  DrawBox(app, box);
  for (int i = 0; i < entryCount; ++i) draw(i, i == 0);
  int current = 0;

  auto clampIndex = [&](int i) {
    if (i < 0) i += 2 * L;
    if (i >= 2 * L) i -= 2 * L;
    if (i > entryCount - 1) i = entryCount - 1;
    if (i < 0) i = 0;
    return i;
  };
  auto moveTo = [&](int i) {
    draw(current, false);
    current = i;
    draw(current, true);
  };
  auto redrawAll = [&] {
    for (int i = 0; i < entryCount; ++i) draw(i, i == current);
  };

  for (;;) {
    std::string key = GetKey(app);
    if (key == pc::keys::kUp) {
      moveTo(clampIndex(current - 1));
    } else if (key == pc::keys::kDown) {
      moveTo(clampIndex(current + 1));
    } else if (key == pc::keys::kLeft) {
      if (current - L - 1 >= 0) moveTo(current - (L + 1));
    } else if (key == pc::keys::kRight) {
      if (current + L + 1 <= entryCount) moveTo(clampIndex(current + (L + 1)));
    } else if (key == pc::keys::kHome) {
      moveTo(0);
    } else if (key == pc::keys::kF3) {
      marks[current] = true;
      changed = true;
      KeyClick(app);
      draw(current, true);
    } else if (key == pc::keys::kF5) {
      marks[current] = false;
      changed = true;
      KeyClick(app);
      draw(current, true);
    } else if (key == pc::keys::kF7) {
      for (int i = 0; i < entryCount; ++i) marks[i] = false;
      marks[current] = true;
      changed = true;
      KeyClick(app);
      redrawAll();
    } else if (key == pc::keys::kF9) {
      for (int i = 0; i < entryCount; ++i) marks[i] = true;
      changed = false;
      KeyClick(app);
      redrawAll();
    } else if (key == pc::keys::kEscape) {
      for (int i = 0; i < entryCount; ++i) marks[i] = true;
      changed = false;
      break;
    } else if (key == pc::keys::kEnter || key == pc::keys::kF10) {
      if (changed) {
        result.clear();
        for (int i = 0; i < entryCount; ++i)
          if (marks[i]) result.push_back(static_cast<char>(i));
      }
      SetNormal(app);
      return changed;
    } else if (key.size() == 1) {
      auto starts = [&](int i) {
        return !entries[i].empty() &&
               UpperCaseChar(static_cast<unsigned char>(entries[i][0])) ==
                   static_cast<unsigned char>(key[0]);
      };
      int found = -1;
      for (int i = current + 1; i < entryCount && found < 0; ++i)
        if (starts(i)) found = i;
      for (int i = 0; i < entryCount && found < 0; ++i)
        if (starts(i)) found = i;
      if (found >= 0) moveTo(found);
    }
  }
  SetNormal(app);
  return false;
}

}  // namespace ui
