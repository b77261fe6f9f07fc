// Key reading for all screens.
#include "ui/Keys.h"

#include "text/Text.h"
#include "ui/Console.h"

namespace ui {
using text::UpperCaseInPlace;

std::string GetRawKey(Console& app) {
  for (;;) {
    frontends::PresentMachine(app.frontend, app.machine);
    std::string key = app.frontend.NextKey();
    if (!key.empty()) return key;
  }
}

std::string GetKey(Console& app) {
  std::string key = GetRawKey(app);
  UpperCaseInPlace(key);
  return key;
}

void FlushKeys(Console& app) {
  while (app.frontend.KeyReady()) app.frontend.NextKey();
}

}  // namespace ui
