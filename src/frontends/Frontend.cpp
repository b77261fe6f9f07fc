// Shared front-end helper.
#include "frontends/Frontend.h"

namespace frontends {

std::string ClickKey(int row, int col) {
  if (row < 1 || row > pc::TextScreen::kRows || col < 1 || col > pc::TextScreen::kCols) return {};
  // The braces build four characters, leading zero code included; a plain C string would stop at
  // that zero and come out empty.
  return std::string{'\0', static_cast<char>(kClickScan), static_cast<char>(row), static_cast<char>(col)};
}

std::optional<ScreenCell> ClickedCell(std::string_view key) {
  if (key.size() != 4 || key[0] != '\0' || static_cast<uint8_t>(key[1]) != kClickScan) return std::nullopt;
  const ScreenCell cell{static_cast<uint8_t>(key[2]), static_cast<uint8_t>(key[3])};
  // The prefix alone does not prove a cell: row 0 or 26, or column 81, gives nothing.
  if (cell.row < 1 || cell.row > pc::TextScreen::kRows || cell.col < 1 || cell.col > pc::TextScreen::kCols)
    return std::nullopt;
  return cell;
}

void PresentMachine(Frontend& frontend, pc::Machine& machine) {
  for (const pc::Tone& t : machine.speaker.Take()) frontend.Tone(t);
  frontend.Present(machine);
}

}  // namespace frontends
