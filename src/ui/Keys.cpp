// Key reading for all screens.
#include "ui/Keys.h"

#include "shell/App.h"

namespace ui {

unsigned char UpperCaseKeyChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 132: return 142;  // ä
    case 148: return 153;  // ö
    case 129: return 154;  // ü
    case 130: return 144;  // é
    case 164: return 165;  // ñ
    case 134: return 143;  // å
    case 135: return 128;  // ç
    default: return c;
  }
}

std::string GetRawKey(shell::App& app) {
  for (;;) {
    frontends::PresentMachine(app.frontend, app.machine);
    std::string key = app.frontend.NextKey();
    if (!key.empty()) return key;
  }
}

std::string GetKey(shell::App& app) {
  std::string key = GetRawKey(app);
  for (char& c : key) c = static_cast<char>(UpperCaseKeyChar(static_cast<unsigned char>(c)));
  return key;
}

void FlushKeys(shell::App& app) {
  while (app.frontend.KeyReady()) app.frontend.NextKey();
}

}  // namespace ui
