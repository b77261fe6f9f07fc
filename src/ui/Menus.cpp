// PopupMenu, Checklist and the hints line.
#include "ui/Menus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pc/Keyboard.h"
#include "text/Text.h"
#include "ui/Console.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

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

  // The entry a click lands on (1-based), or 0 for a click anywhere else.
  auto clickedEntry = [&](const frontends::ScreenCell& cell) {
    const int r = cell.row - top;
    const bool onEntry = r >= 1 && r <= std::min(shownRows, entryCount);
    return onEntry && cell.col > left && cell.col <= left + innerWidth ? r : 0;
  };

  std::string key;
  for (;;) {
    key = GetKeyOrClick(app);
    if (const auto cell = frontends::ClickedCell(key)) {
      // A click on an entry moves the bar there and takes it, as Enter.
      const int entry = clickedEntry(*cell);
      if (entry == 0) continue;
      paint(false);
      position = entry;
      paint(true);
      key = pc::keys::kEnter;
      break;
    }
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
    // The checklist's keys and what each does, Escape's marking included;
    // 76 columns, so the line never reaches column 78.
    case 3: text = "F3-mark F5-unmark F7-only this F9-all  Enter,F10-accept  Esc-all,quit"; break;
    case 7: text = "F3-Create a SELECT list  F4-Create an EXCLUDE list; esc,F10"; break;
    case 8:
    case 9: text = "F9-reset  F5-Add material to list; esc,F10"; break;
    default: text = "; esc,F10"; break;
  }
  pc::TextScreen& s = app.machine.text;
  s.ShowCursor(false);
  PrintAt(app, 24, 1, "Hints: " + text);
  s.TabTo(78);
}

namespace {

// The open checklist: where each entry stands, the bar and the marks.
class ChecklistPanel {
 public:
  ChecklistPanel(Console& app, int lastIndexCol1, Box box, std::span<const std::string> entries, int entryCount,
                 int fieldWidth, std::span<bool> marks)
      : app_(app), last1_(lastIndexCol1), box_(box), entries_(entries), count_(entryCount),
        fieldWidth_(fieldWidth), marks_(marks) {}

  int Count() const { return count_; }
  int Current() const { return current_; }
  int Column2Step() const { return last1_ + 1; }

  void DrawAll() {
    for (int i = 0; i < count_; ++i) Draw(i, i == current_);
  }
  void MoveTo(int i) {
    Draw(current_, false);
    current_ = i;
    Draw(current_, true);
  }
  // Up and Down wrap over both columns' rows and stop at the last entry.
  int Clamp(int i) const {
    if (i < 0) i += 2 * last1_;
    if (i >= 2 * last1_) i -= 2 * last1_;
    if (i > count_ - 1) i = count_ - 1;
    if (i < 0) i = 0;
    return i;
  }
  void MarkCurrent(bool mark) {
    marks_[static_cast<size_t>(current_)] = mark;
    Draw(current_, true);
  }
  void MarkAll(bool mark) {
    for (int i = 0; i < count_; ++i) marks_[static_cast<size_t>(i)] = mark;
  }
  // The next entry after the bar, wrapping, whose first letter is `key`; -1
  // when there is none.
  int FindByLetter(unsigned char key) const {
    auto starts = [&](int i) {
      const std::string& e = entries_[static_cast<size_t>(i)];
      return !e.empty() && UpperCaseChar(static_cast<unsigned char>(e[0])) == key;
    };
    for (int i = current_ + 1; i < count_; ++i)
      if (starts(i)) return i;
    for (int i = 0; i < count_; ++i)
      if (starts(i)) return i;
    return -1;
  }
  // The entry whose line holds the cell (its mark and its field), or -1.
  int EntryAt(const frontends::ScreenCell& cell) const {
    for (int i = 0; i < count_; ++i) {
      const Place at = PlaceOf(i);
      if (cell.row == at.row && cell.col >= at.col && cell.col <= at.col + fieldWidth_) return i;
    }
    return -1;
  }
  // One byte per marked entry, the entry's index, in ascending order.
  std::string MarkedCodes() const {
    std::string codes;
    for (int i = 0; i < count_; ++i)
      if (marks_[static_cast<size_t>(i)]) codes.push_back(static_cast<char>(i));
    return codes;
  }

 private:
  void Draw(int i, bool current) {
    if (current)
      SetColor(app_, app_.look.bgColor, app_.look.hlColor);
    else
      SetHighlight(app_);
    const Place at = PlaceOf(i);
    pc::TextScreen& s = app_.machine.text;
    s.Locate(at.row, at.col);
    s.PutChar(marks_[static_cast<size_t>(i)] ? 26 : ' ');
    s.Print(entries_[static_cast<size_t>(i)]);
    s.TabTo(fieldWidth_ + at.col + 1);
  }
  // Where entry i's line starts: its mark's cell.
  struct Place {
    int row, col;
  };
  Place PlaceOf(int i) const {
    const bool first = i <= last1_;
    const int row = first ? box_.top + 1 + i : box_.top + i - last1_;
    const int col = first ? box_.left + 1 : box_.left + 1 + static_cast<int>(std::lround(box_.columns / 2.0));
    return {row, col};
  }

  Console& app_;
  int last1_;
  Box box_;
  std::span<const std::string> entries_;
  int count_;
  int fieldWidth_;
  std::span<bool> marks_;
  int current_ = 0;
};

}  // namespace

bool Checklist(Console& app, int lastIndexCol1, Box box, std::span<const std::string> entries,
               int entryCount, int fieldWidth, std::span<bool> marks, std::string& result) {
  entryCount = std::min({entryCount, static_cast<int>(entries.size()), static_cast<int>(marks.size())});
  if (entryCount <= 0) return false;
  ChecklistPanel panel(app, lastIndexCol1, box, entries, entryCount, fieldWidth, marks);
  bool changed = false;
  HintsLine(app, 3);
  DrawBox(app, box);
  panel.DrawAll();

  for (;;) {
    std::string key = GetKeyOrClick(app);
    if (const auto cell = frontends::ClickedCell(key)) {
      // A click on an entry's line moves the bar there and acts as Enter.
      const int entry = panel.EntryAt(*cell);
      if (entry < 0) continue;
      panel.MoveTo(entry);
      key = pc::keys::kEnter;
    }
    const int current = panel.Current();
    if (key == pc::keys::kUp) {
      panel.MoveTo(panel.Clamp(current - 1));
    } else if (key == pc::keys::kDown) {
      panel.MoveTo(panel.Clamp(current + 1));
    } else if (key == pc::keys::kLeft) {
      if (current - panel.Column2Step() >= 0) panel.MoveTo(current - panel.Column2Step());
    } else if (key == pc::keys::kRight) {
      if (current + panel.Column2Step() <= entryCount) panel.MoveTo(panel.Clamp(current + panel.Column2Step()));
    } else if (key == pc::keys::kHome) {
      panel.MoveTo(0);
    } else if (key == pc::keys::kF3 || key == pc::keys::kF5) {
      changed = true;
      KeyClick(app);
      panel.MarkCurrent(key == pc::keys::kF3);
    } else if (key == pc::keys::kF7 || key == pc::keys::kF9) {
      // F7: only the entry under the bar; F9: every entry, and no change.
      panel.MarkAll(key == pc::keys::kF9);
      if (key == pc::keys::kF7) panel.MarkCurrent(true);
      changed = key == pc::keys::kF7;
      KeyClick(app);
      panel.DrawAll();
    } else if (key == pc::keys::kEscape) {
      panel.MarkAll(true);
      SetNormal(app);
      return false;
    } else if (key == pc::keys::kEnter || key == pc::keys::kF10) {
      if (changed) result = panel.MarkedCodes();
      SetNormal(app);
      return changed;
    } else if (key.size() == 1) {
      const int found = panel.FindByLetter(static_cast<unsigned char>(key[0]));
      if (found >= 0) panel.MoveTo(found);
    }
  }
}

}  // namespace ui
