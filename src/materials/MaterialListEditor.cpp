// The material select/exclude list editor.
//
// The list itself is materialCodeList: 4-byte tokens (vendor code, type code,
// name index, mark), the mark being 250 on a SELECT list and 251 on an
// EXCLUDE list. A list holds one kind of token only, because the kind is
// chosen while the list is empty and cannot change until it is emptied again
// (F9). materialListNames is the same list as the user typed it, for the
// status line.
//
// Screen (everything in the highlight colour):
//   rows 4-15, columns 1-42    the vendor names in two columns, cursor bar
//   rows 4-15, columns 43-80   the cursor vendor's material names by type;
//                              names that do not fit are counted on the
//                              last row ("+ 41 more") and can still be typed
//   rows 21-23, columns 19-65  mode and the names on the list
//   row 24                     hints
// The add dialogue opens its entry box over the status line; a full list
// shows its refusal box over rows 16-18.
#include "materials/MaterialListEditor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Keyboard.h"
#include "state/App.h"
#include "text/Text.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "ui/Menus.h"
#include "ui/Prompts.h"

namespace materials {
using catalogue::MaterialSelection;
using catalogue::kExcludeMark;
using catalogue::kSelectMark;

namespace {

namespace keys = pc::keys;

enum class ListMode { kAllMaterials, kSelect, kExclude };

// The list is refused further additions once it is longer than this, so the
// 31st material is still taken (31 x 4 = 124 bytes) and the 32nd is not.
constexpr size_t kListLimitBytes = 120;

constexpr int kVendorRows = 10;   // vendors per column of the vendor list
constexpr int kPanelWidth = 36;   // inner columns of the vendor panel
constexpr int kPanelLastRow = 14; // last inner row of the vendor panel
constexpr int kStatusWidth = 44;  // room for mode and names on the status line

struct Editor {
  state::App& app;
  std::span<const std::string> vendorNames;
  int vendorCount;
  ListMode mode = ListMode::kAllMaterials;
  int cursor = 0;  // the vendor under the cursor bar
  bool changed = false;  // a material was added since the editor opened
};

// ---- the tables ------------------------------------------------------------

ListMode ModeOfList(const std::string& list) {
  if (list.empty()) return ListMode::kAllMaterials;
  return list.find(kSelectMark) != std::string::npos ? ListMode::kSelect : ListMode::kExclude;
}

const char* ModeName(ListMode mode) {
  switch (mode) {
    case ListMode::kSelect: return "Select";
    case ListMode::kExclude: return "Exclude";
    default: return "All Materials";
  }
}

// Splits a name list into panel lines of at most `width` characters. Each
// line breaks after the last blank at or before position `width`, but no
// further back than position `width` - 10, so a list without blanks there is
// cut hard at `width` instead of leaving a short line.
std::vector<std::string_view> WrapNames(std::string_view list, size_t width) {
  std::vector<std::string_view> lines;
  const size_t earliest = width - 10;  // position (1-based) of the earliest break
  while (list.size() > width) {
    size_t take = width;
    for (size_t pos = width; pos >= earliest; --pos) {
      if (list[pos - 1] == ' ') {
        take = pos;
        break;
      }
    }
    lines.push_back(list.substr(0, take));
    list.remove_prefix(take);
  }
  if (!list.empty()) lines.push_back(list);
  return lines;
}

// ---- drawing ---------------------------------------------------------------

void VendorPlace(int v, int& row, int& col) {
  row = 5 + v % kVendorRows;
  col = v < kVendorRows ? 2 : 22;
}

void DrawVendor(Editor& e, int v) {
  if (v == e.cursor)
    ui::SetColor(e.app, e.app.look.bgColor, e.app.look.hlColor);
  else
    ui::SetHighlight(e.app);
  int row, col;
  VendorPlace(v, row, col);
  std::string field = " " + e.vendorNames[static_cast<size_t>(v)];
  field.resize(20, ' ');
  ui::PrintAt(e.app, row, col, field);
  ui::SetHighlight(e.app);
}

void DrawVendorList(Editor& e) {
  ui::SetHighlight(e.app);
  ui::DrawBox(e.app, {4, 1, 10, 40});
  for (int v = 0; v < e.vendorCount; ++v) DrawVendor(e, v);
}

// The names of `list` that stand wholly or partly after its first `shown`
// bytes: the words of the rest (a word cut by the last line shown counts).
int NamesAfter(std::string_view list, size_t shown) {
  int n = 0;
  bool inWord = false;
  for (char c : list.substr(std::min(shown, list.size()))) {
    if (c != ' ' && !inWord) ++n;
    inWord = c != ' ';
  }
  return n;
}

// The panel rows of the cursor vendor below its name: each material type it
// has names of, the type name and then its names wrapped.
struct PanelRow {
  int type;               // the type whose header or names the row holds
  bool header;            // the type name, centred
  std::string_view text;  // a line of names (a view into the tables)
  size_t end;             // bytes of the type's list up to the end of this line
};

std::vector<PanelRow> PanelRows(const Editor& e) {
  const db::CodeTables& codes = e.app.db.codes;
  std::vector<PanelRow> rows;
  for (int t = 0; t < db::kTypeCount; ++t) {
    const std::string& names = codes.MaterialNames(e.cursor, t);
    if (names.empty()) continue;
    rows.push_back({t, true, {}, 0});
    size_t end = 0;
    for (std::string_view line : WrapNames(names, kPanelWidth)) {
      end += line.size();
      rows.push_back({t, false, line, end});
    }
  }
  return rows;
}

// The cursor vendor's name, then each material type it has names of: the type
// name centred, the names wrapped below it. When they take more rows than the
// box has, the last row says how many names are left out; any of them can
// still be typed.
void DrawVendorPanel(Editor& e) {
  state::App& app = e.app;
  ui::SetHighlight(app);
  ui::DrawBox(app, {4, 43, 10, kPanelWidth});
  ui::PrintAt(app, 5, 44, "\x0F" + e.vendorNames[static_cast<size_t>(e.cursor)]);
  const std::vector<PanelRow> rows = PanelRows(e);
  const size_t room = static_cast<size_t>(kPanelLastRow - 5);
  size_t drawn = rows.size() <= room ? rows.size() : room - 1;
  // A type name is not left at the foot without a name under it.
  if (drawn < rows.size() && rows[drawn - 1].header) --drawn;
  for (size_t i = 0; i < drawn; ++i) {
    const PanelRow& r = rows[i];
    const int row = 6 + static_cast<int>(i);
    if (r.header) {
      const std::string& typeName = app.db.codes.TypeName(r.type);
      const int col =
          43 + static_cast<int>(std::lround((kPanelWidth - static_cast<double>(typeName.size())) / 2));
      ui::PrintAt(app, row, col, typeName);
    } else {
      ui::PrintAt(app, row, 44, r.text);
    }
  }
  if (drawn == rows.size()) return;
  // The names after the last row drawn: the rest of its type's list, then
  // every later list.
  const PanelRow& last = rows[drawn - 1];
  int more = NamesAfter(app.db.codes.MaterialNames(e.cursor, last.type), last.header ? 0 : last.end);
  for (int t = last.type + 1; t < db::kTypeCount; ++t) more += NamesAfter(app.db.codes.MaterialNames(e.cursor, t), 0);
  ui::PrintAt(app, kPanelLastRow, 44, "+ " + std::to_string(more) + " more");
}

void DrawStatusLine(Editor& e) {
  const catalogue::MaterialSelection& m = e.app.materials;
  ui::SetHighlight(e.app);
  ui::DrawBox(e.app, {21, 19, 1, 45});
  std::string text = std::string(ModeName(e.mode)) + ";" + m.materialListNames;
  if (text.size() > kStatusWidth) text.resize(kStatusWidth);
  ui::PrintAt(e.app, 22, 20, text);
}

// Blanks the screen below the caller's title rows and draws every part anew.
void DrawEditor(Editor& e) {
  state::App& app = e.app;
  if (app.materials.materialCodeList.empty()) app.materials.materialListNames.clear();
  ui::SetNormal(app);
  for (int row = 4; row <= pc::TextScreen::kRows; ++row)
    ui::PrintAt(app, row, 1, std::string(pc::TextScreen::kCols, ' '));
  DrawVendorList(e);
  DrawVendorPanel(e);
  DrawStatusLine(e);
  ui::SetHighlight(app);
  // The hint follows the mode, as F3 and F4 do: a mode chosen for a first
  // addition that was refused stays chosen, although the list is empty.
  ui::HintsLine(app, e.mode == ListMode::kAllMaterials ? 7 : 8);
}

// ---- actions ---------------------------------------------------------------

// The box that refuses an addition to a full list; waits for a key.
void RefuseFullList(Editor& e) {
  ui::SetHighlight(e.app);
  ui::DrawBox(e.app, {16, 25, 1, 32});
  ui::PrintAt(e.app, 17, 26, "Test limit exceeded: hit Enter");
  e.app.machine.text.ShowCursor(false);
  ui::ErrorBuzz(e.app);
  ui::GetKey(e.app);
}

// Asks for a material name of the cursor vendor and appends its token.
void AddMaterial(Editor& e) {
  state::App& app = e.app;
  MaterialSelection& m = app.materials;
  if (m.materialCodeList.size() > kListLimitBytes) {
    RefuseFullList(e);
    return;
  }
  ui::SetHighlight(app);
  ui::DrawBox(app, {21, 22, 1, 40});
  const std::string label = e.mode == ListMode::kExclude ? "Drop: " : "Add: ";
  ui::PrintAt(app, 22, 23, label);
  // Typing stops at the box's right edge (column 62).
  std::string name = ui::TextEntry(app, "", false, true, 40 - static_cast<int>(label.size()));
  if (name.empty()) return;
  text::UpperCaseInPlace(name);

  for (int t = 0; t < db::kTypeCount; ++t) {
    std::optional<int> k = db::WordNumber(app.db.codes.MaterialNames(e.cursor, t), name, text::UpperCaseChar);
    if (!k) continue;
    m.materialCodeList.push_back(static_cast<char>(e.cursor));
    m.materialCodeList.push_back(static_cast<char>(t));
    m.materialCodeList.push_back(static_cast<char>(*k));
    m.materialCodeList.push_back(e.mode == ListMode::kExclude ? kExcludeMark : kSelectMark);
    if (!m.materialListNames.empty()) m.materialListNames += ",";
    m.materialListNames += name;
    e.changed = true;
    return;
  }
  ui::ErrorBuzz(app);
}

// The next vendor after the cursor whose name starts with `ch`, wrapping round
// to the first; the cursor itself when no other vendor does.
int VendorByLetter(const Editor& e, unsigned char ch) {
  for (int step = 1; step <= e.vendorCount; ++step) {
    const int v = (e.cursor + step) % e.vendorCount;
    const std::string& name = e.vendorNames[static_cast<size_t>(v)];
    if (!name.empty() && text::UpperCaseChar(static_cast<unsigned char>(name[0])) == ch) return v;
  }
  return e.cursor;
}

bool IsLetterOrDigit(const std::string& key) {
  if (key.size() != 1) return false;
  const char c = key[0];
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// The key loop. F9 starts the editor over as if it had just been opened on an
// empty list: mode All Materials, cursor on the first vendor.
bool MaterialListEditor(state::App& app, std::span<const std::string> vendorNames, int vendorCount) {
  vendorCount = std::clamp(vendorCount, 0, static_cast<int>(vendorNames.size()));
  vendorCount = std::min(vendorCount, 2 * kVendorRows);
  if (vendorCount == 0) return false;

  MaterialSelection& m = app.materials;
  Editor e{app, vendorNames, vendorCount};
  e.mode = ModeOfList(m.materialCodeList);

  for (;;) {
    DrawEditor(e);
    const std::string key = ui::GetKey(app);
    if (key == keys::kUp) {
      e.cursor = e.cursor == 0 ? vendorCount - 1 : e.cursor - 1;
    } else if (key == keys::kDown) {
      e.cursor = e.cursor == vendorCount - 1 ? 0 : e.cursor + 1;
    } else if (key == keys::kHome) {
      e.cursor = 0;
    } else if (key == keys::kLeft) {
      if (e.cursor - kVendorRows >= 0) e.cursor -= kVendorRows;
    } else if (key == keys::kRight) {
      if (e.cursor + kVendorRows <= vendorCount) e.cursor = std::min(e.cursor + kVendorRows, vendorCount - 1);
    } else if (key == keys::kF3 || key == keys::kF4) {
      if (e.mode != ListMode::kAllMaterials) {
        ui::ErrorBuzz(app);
        continue;
      }
      e.mode = key == keys::kF3 ? ListMode::kSelect : ListMode::kExclude;
      AddMaterial(e);
    } else if (key == keys::kF5) {
      if (e.mode == ListMode::kAllMaterials) e.mode = ListMode::kSelect;
      AddMaterial(e);
    } else if (key == keys::kF9) {
      m.materialCodeList.clear();
      e.mode = ListMode::kAllMaterials;
      e.cursor = 0;
    } else if (key == keys::kEnter || key == keys::kF10) {
      break;
    } else if (key == keys::kEscape) {
      m.materialCodeList.clear();
      m.materialListNames.clear();
      e.changed = false;
      break;
    } else if (IsLetterOrDigit(key)) {
      e.cursor = VendorByLetter(e, static_cast<unsigned char>(key[0]));
    }
  }
  ui::SetNormal(app);
  return e.changed;
}

}  // namespace materials
