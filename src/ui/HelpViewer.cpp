// The help viewer.
#include "ui/HelpViewer.h"

#include <fstream>
#include <string>

#include "ui/Console.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"

namespace ui {

std::string HelpViewer(Console& app, int topic) {
  pc::TextScreen& s = app.machine.text;
  SetNormal(app);
  if (app.helpMissing) {
    s.Clear();
    DrawBox(app, {10, 20, 2, 44});
    PrintAt(app, 11, 21, std::string(10, ' ') + "Help File Not Available");
    return AnyKeyPrompt(app, 12);
  }

  std::ifstream in(app.helpFile ? app.helpFile() : std::filesystem::path(), std::ios::binary);
  s.Clear();
  int separators = 0;
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "#") {
      ++separators;
      continue;
    }
    if (separators > topic) break;
    if (separators < topic) continue;
    if (!line.empty() && line[0] == '!') {
      PrintAt(app, 25, 37, "More...");
      s.ShowCursor(false);
      GetKey(app);
      s.Clear();
    } else {
      s.Print(line);
      s.LineBreak();
    }
  }
  return AnyKeyPrompt(app, 25);
}

}  // namespace ui
