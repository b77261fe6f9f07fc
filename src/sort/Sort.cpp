// The sort screens: key menus, the two progress boxes, indexing, sorting and
// write-back.
#include "sort/Sort.h"

#include "catalogue/Sorting.h"
#include "db/Database.h"
#include "pc/Keyboard.h"
#include "sort/SortLimit.h"
#include "state/App.h"
#include "ui/Furniture.h"
#include "ui/Menus.h"

namespace sort {

namespace {

namespace keys = pc::keys;

const std::vector<std::string> kCoreKeyMenu{
    "1-pn", "2-Vendor", "3-Mat Type", "4-Material", "5-Form", "6-lm", "7-Ae",
    "8-Al", "9-weight", "A", "B", "C", "D", "E", "F", "G", "H", "I-Figure", "J-Aw", "K-Ae*Aw"};
constexpr const char* kCoreHotKeys = "123456789ABCDEFGHIJK";
const std::vector<std::string> kCoreMenuTitles{"Sort By", "Second", "Third", "Fourth"};

const std::vector<std::string> kMaterialKeyMenu{
    "1- Vendor", "2- Material Type", "4- Initial Permeability", "5- Maximum Permeability",
    "6- Saturation Flux Density", "7- Residual Flux Density", "8- Coercive Force", "9- loss factor",
    "A- disaccommodation", "B- Hysteresis Constant", "C- Curie Temperature", "D- Max Frequency"};
constexpr const char* kMaterialHotKeys = "12456789ABCD";

constexpr const char* kSortHint = "esc to exit, no sort   F10 to sort";

// The hint on a blanked row 24, so no longer hint of the screen underneath
// shows past its end.
void ShowSortHint(state::App& app) {
  ui::SetNormal(app);
  ui::PrintAt(app, 24, 1, std::string(pc::TextScreen::kCols, ' '));
  ui::PrintAt(app, 24, 1, kSortHint);
}

// A progress box of one row and eight columns with its word inside, the
// word blinking for cores; the normal colours afterwards.
void ProgressBox(state::App& app, int top, int left, const char* word, bool blink) {
  ui::SetNormal(app);
  ui::DrawBox(app, {top, left, 1, 8});
  ui::SetColor(app, app.look.fgColor + (blink ? 16 : 0), app.look.bgColor);
  ui::PrintAt(app, top + 1, left + 1, word);
  ui::SetNormal(app);
}

// Indexing, sorting and write-back for `list` with keys built by `build`.
template <typename BuildKeys>
void RunSort(state::App& app, catalogue::ViewList& list, bool blink, BuildKeys&& build) {
  ProgressBox(app, 10, 35, "Indexing", blink);
  std::vector<std::string> sortKeys = build();
  ProgressBox(app, 12, 37, "Sorting", blink);
  catalogue::ApplySortKeys(list, sortKeys);
  ui::SetNormal(app);
}

}  // namespace

std::vector<int> ChooseCoreKeys(state::App& app) {
  ShowSortHint(app);
  std::vector<int> chosen;
  std::string key;
  for (int k = 1; k <= 4; ++k) {
    int pick = 1;  // every sort starts on the first entry
    key = ui::PopupMenu(app, 0, 7, {2, 7 * k + 18, 20, 10}, pick, kCoreKeyMenu,
                        kCoreMenuTitles[static_cast<size_t>(k - 1)], kCoreHotKeys);
    if (key == keys::kEnter || key == keys::kF10) chosen.push_back(pick);
    if (key != keys::kEnter) break;
  }
  if (key != keys::kEnter && key != keys::kF10) {
    ui::ErrorBuzz(app);
    return {};
  }
  return chosen;
}

std::vector<int> ChooseMaterialKeys(state::App& app) {
  int first = 1, second = 1;
  ShowSortHint(app);
  std::string key = ui::PopupMenu(app, 0, 7, {4, 3, 12, 26}, first, kMaterialKeyMenu, "Sort by",
                                  kMaterialHotKeys);
  if (key == keys::kEnter)
    key = ui::PopupMenu(app, 0, 7, {6, 7, 12, 26}, second, kMaterialKeyMenu, "Then Sort by",
                        kMaterialHotKeys);
  if (key != keys::kEnter && key != keys::kF10) {
    ui::ErrorBuzz(app);
    return {};
  }
  return {first, second};
}

void SortCores(state::App& app) {
  catalogue::ViewList& view = app.cores.coreView;
  if (view.Selected() > kSortLimit) {
    SortLimitBox(app);
    return;
  }
  const std::vector<int> choices = ChooseCoreKeys(app);
  if (choices.empty()) return;
  SortCoresBy(app, choices);
}

void SortCoresBy(state::App& app, std::span<const int> choices) {
  RunSort(app, app.cores.coreView, true, [&] { return catalogue::CoreSortKeys(app.db, app.cores.coreView, choices); });
}

void SortMaterialsBy(state::App& app, std::span<const int> choices) {
  RunSort(app, app.materials.materialView, false, [&] { return catalogue::MaterialSortKeys(app.db, app.materials.materialView, choices); });
}

void SortMaterials(state::App& app) {
  catalogue::ViewList& view = app.materials.materialView;
  if (view.Selected() > kSortLimit) {
    SortLimitBox(app);
    return;
  }
  const std::vector<int> choices = ChooseMaterialKeys(app);
  if (choices.empty()) return;
  SortMaterialsBy(app, choices);
}

}  // namespace sort
