// The checks the random-key runs make after every key: the view lists and
// material list positions sound, the screen and display mode consistent,
// the database folder unchanged, and which screens the keys reached.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "catalogue/ViewList.h"
#include "materials/MaterialBrowse.h"
#include "pc/Machine.h"
#include "state/App.h"

namespace randomkeys {

namespace fs = std::filesystem;

// What a file looked like: its length, its time and its bytes.
struct FileState {
  uintmax_t size = 0;
  fs::file_time_type time;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};

inline std::map<std::string, FileState> Snapshot(const fs::path& dir, bool withBytes) {
  std::map<std::string, FileState> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    FileState st;
    st.size = e.file_size();
    st.time = e.last_write_time();
    if (withBytes) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream all;
      all << in.rdbuf();
      st.bytes = all.str();
    }
    out[e.path().filename().string()] = std::move(st);
  }
  return out;
}

// Why a view list is unsound, or "" when it is sound. Any type with the
// view list's readers will do, so that the checks of the counts can be shown
// to fire on a list whose counts are wrong, which a ViewList never is.
template <class View>
std::string ViewListFault(const View& view, int records, const char* name) {
  int selected = 0, tagged = 0;
  std::set<int> seen;
  if (view.Size() != records)
    return std::string(name) + " has " + std::to_string(view.Size()) + " positions for " +
           std::to_string(records) + " records";
  for (int16_t e : view.Entries()) {
    if (e == 0) continue;
    ++selected;
    tagged += e < 0;
    const int r = std::abs(e);
    if (r > records) return std::string(name) + " names record " + std::to_string(r) + " of " + std::to_string(records);
    if (!seen.insert(r).second) return std::string(name) + " names record " + std::to_string(r) + " twice";
  }
  if (selected != view.Selected())
    return std::string(name) + " counts " + std::to_string(view.Selected()) + " selected, holds " +
           std::to_string(selected);
  if (tagged != view.Tagged())
    return std::string(name) + " counts " + std::to_string(view.Tagged()) + " tagged, holds " +
           std::to_string(tagged);
  return "";
}

// Why the material list positions break the rules of MaterialList.h, or "".
// currentMaterial is checked always; the browse's page start and bar only
// while `browseShown` (the browse is reading keys, or a menu or box over it
// is): on the other screens they keep what the browse last drew, which a
// drop or a criterion since may have left unselected.
inline std::string MaterialListFault(const catalogue::ViewList& view, int currentMaterial,
                              const state::MaterialListState& st, bool browseShown) {
  const int pastEnd = view.Size() + 1;
  auto n = [](int v) { return std::to_string(v); };
  if (currentMaterial < 1 || currentMaterial > pastEnd)
    return "currentMaterial is " + n(currentMaterial) + " of " + n(view.Size()) + " positions";
  if (!browseShown) return "";
  const bool startSelected = st.browsePageStart >= 1 && st.browsePageStart <= view.Size() &&
                             view.Entry(st.browsePageStart) != 0;
  if (!startSelected && st.browsePageStart != pastEnd)
    return "browsePageStart " + n(st.browsePageStart) + " is neither selected nor " + n(pastEnd);
  if (!st.browseCursorMode) return "";
  if (st.browseCursorRow < materials::kMaterialFirstRow || st.browseCursorRow > materials::kMaterialLastRow)
    return "the browse bar is on row " + n(st.browseCursorRow);
  // The position the bar's row shows, as the page is drawn from its start.
  int onBar = view.NextAfter(st.browsePageStart - 1);
  for (int row = materials::kMaterialFirstRow + 1; row <= st.browseCursorRow; ++row) onBar = view.NextAfter(onBar);
  if (onBar < pastEnd) {
    if (st.browseCursorPos != onBar)
      return "browseCursorPos is " + n(st.browseCursorPos) + ", the bar's row " + n(st.browseCursorRow) +
             " shows position " + n(onBar);
    return "";
  }
  if (st.browsePageStart != pastEnd) return "the browse bar is on row " + n(st.browseCursorRow) + " below the materials";
  if (st.browseCursorRow != materials::kMaterialFirstRow)
    return "the browse bar is on row " + n(st.browseCursorRow) + " of a page without materials";
  return "";
}

// The material browse is on the screen: its heading and its key line.
inline bool MaterialBrowseShown(const pc::TextScreen& s) {
  return s.TextAt(2, 1, 22) == "  Vendor     Type  Mat" &&
         s.TextAt(25, 1, 48) == "F1-HELP  F2-GRAPHS F4-DETAIL F5-DROP MAT(cursor)";
}

// The screen is 80 x 25 by its type: every screen shown is a TextScreen,
// which holds that many cells and no other.
static_assert(pc::TextScreen::kRows == 25 && pc::TextScreen::kCols == 80);

inline std::string ScreenFault(const pc::TextScreen& s) {
  if (s.CursorRow() < 1 || s.CursorRow() > pc::TextScreen::kRows || s.CursorCol() < 1 ||
      s.CursorCol() > pc::TextScreen::kCols + 1)
    return "the cursor stands at (" + std::to_string(s.CursorRow()) + ", " +
           std::to_string(s.CursorCol()) + ")";
  return "";
}

// The graph chooser shows text, the graph screen graphics.
inline bool ChooserShown(const pc::TextScreen& s) { return s.TextAt(24, 1, 32) == "Pg-up, Pg-dn; for new materials."; }
inline bool GraphShown(const pc::TextScreen& s) { return s.TextAt(25, 1, 16) == "\x1A\x18\x19\x1B  P to Print"; }

// Why the display is in the wrong mode for the material screen it shows, or "".
inline std::string ModeFault(const pc::TextScreen& s, const pc::Machine& m) {
  if (m.InGraphics() && (s.TextAt(2, 63, 14) == "Materials Menu" || ChooserShown(s)))
    return "a text screen is shown in a graphics mode";
  if (!m.InGraphics() && GraphShown(s)) return "the graph screen is shown in the text mode";
  return "";
}

// Which of the material screens, the graph screens and the outline screens
// the keys reached, so that a run that never gets there does not pass for
// one that checked them.
struct MaterialScreensSeen {
  bool menu = false;
  bool browse = false;
  bool detail = false;
  bool browseBar = false;      // the browse in cursor mode, its bar checked
  bool chooser = false;
  bool graphCga = false;       // the graph screen on the 640 x 200 screen
  bool graphEga = false;       // and on the 640 x 350 one
  bool outlineViewer = false;  // on a graphics screen
  bool coreOutline = false;    // the core detail with its figure viewport
  // The core screens.
  bool selection = false;
  bool coreBrowse = false;
  bool coreCompare = false;
  bool coreDetail = false;
  bool statistics = false;
  bool tagMenu = false;
  bool miscMenu = false;
  // The dialogues the screens share.
  bool rangeEditor = false;
  bool checklist = false;
  bool listEditor = false;
  bool sortMenu = false;
  bool helpPage = false;
  bool outputMenu = false;
  void Look(const pc::TextScreen& s, const pc::Machine& m) {
    auto has = [&](int row, const char* text) { return s.RowText(row).find(text) != std::string::npos; };
    auto starts = [&](int row, const char* text) { return s.RowText(row).rfind(text, 0) == 0; };
    selection |= has(2, "Selection Menu");
    coreBrowse |= starts(24, "Page,TAB,J,F3");
    coreCompare |= starts(23, "Page,J  F1-Help");
    coreDetail |= starts(1, "RECORD");
    statistics |= has(1, "Vendor       Cores");
    tagMenu |= has(5, "Tagged Cores");
    miscMenu |= has(5, "Miscellaneous");
    menu |= s.TextAt(2, 63, 14) == "Materials Menu";
    browse |= s.TextAt(2, 1, 17) == "  Vendor     Type";
    detail |= s.TextAt(3, 1, 20) == "Initial permeability";
    chooser |= ChooserShown(s);
    graphCga |= GraphShown(s) && m.Mode() == pc::VideoMode::Graphics640x200;
    graphEga |= GraphShown(s) && m.Mode() == pc::VideoMode::Graphics640x350;
    outlineViewer |= m.InGraphics() && s.TextAt(1, 1, 13) == "Core Outline ";
    coreOutline |= m.InGraphics() && s.TextAt(1, 1, 6) == "RECORD" && m.graphics.HasViewport();
    rangeEditor |= s.TextAt(18, 34, 7) == "  min: " && s.TextAt(19, 34, 7) == "  max: ";
    checklist |= starts(24, "Hints: F3-mark F5-unmark F7-only this");
    listEditor |= starts(24, "Hints: F3-Create a SELECT list") || starts(24, "Hints: F9-reset  F5-Add material");
    sortMenu |= has(24, "esc to exit, no sort   F10 to sort");
    // A help page: the prompt under a page whose first row has its title
    // (the disclaimer's first row is blank).
    helpPage |= (s.TextAt(25, 30, 22) == "Any Key to Continue..." || s.TextAt(25, 37, 7) == "More...") &&
                s.RowText(1).find_first_not_of(' ') != std::string::npos;
    outputMenu |= has(8, "1 - Print BROWSE format");
  }
  // The shared dialogues not reached, by name ("" when all were). The match
  // questions are not among them: they come only with exactly one core
  // tagged or selected, which random keys seldom leave.
  std::string DialoguesMissed() const {
    std::string out;
    const std::pair<bool, const char*> dialogues[] = {
        {rangeEditor, "range editor"}, {checklist, "checklist"},   {listEditor, "material list editor"},
        {sortMenu, "sort key menu"}, {helpPage, "help page"},
        {outputMenu, "output menu"}};
    for (const auto& [reached, name] : dialogues)
      if (!reached) out += std::string(out.empty() ? "" : ", ") + name;
    return out;
  }
  // The core screens not reached, by name ("" when all were); the
  // miscellaneous menu only when `withMisc`.
  std::string CoreScreensMissed(bool withMisc) const {
    std::string out;
    const std::pair<bool, const char*> screens[] = {
        {selection, "selection"}, {coreBrowse, "browse"},    {coreCompare, "compare"},
        {coreDetail, "detail"},   {statistics, "statistics"}, {tagMenu, "tag menu"},
        {miscMenu || !withMisc, "miscellaneous menu"}};
    for (const auto& [reached, name] : screens)
      if (!reached) out += std::string(out.empty() ? "" : ", ") + name;
    return out;
  }
};

}  // namespace randomkeys
