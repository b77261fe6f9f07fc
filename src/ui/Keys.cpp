// Key reading for all screens.
#include "ui/Keys.h"

#include "text/Text.h"
#include "ui/Console.h"

namespace ui {
using text::UpperCaseInPlace;

namespace {

// The next key string, a click or a key.
std::string NextKeyOrClick(Console& app) {
  for (;;) {
    frontends::PresentMachine(app.frontend, app.machine);
    std::string key = app.frontend.NextKey();
    if (!key.empty()) return key;
  }
}

}  // namespace

std::string GetRawKey(Console& app) {
  for (;;) {
    std::string key = NextKeyOrClick(app);
    if (!frontends::ClickedCell(key)) return key;
  }
}

std::string GetKey(Console& app) {
  std::string key = GetRawKey(app);
  UpperCaseInPlace(key);
  return key;
}

std::string GetKeyOrClick(Console& app) {
  std::string key = NextKeyOrClick(app);
  if (!frontends::ClickedCell(key)) UpperCaseInPlace(key);
  return key;
}

void FlushKeys(Console& app) {
  while (app.frontend.KeyReady()) app.frontend.NextKey();
}

}  // namespace ui
