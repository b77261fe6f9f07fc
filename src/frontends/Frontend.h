// How the virtual PC meets the world. A front-end shows the machine, hands out
// keys as PC key strings, sounds tones and names the display adapter the
// program sees.
// The program calls Present whenever it waits for a key or polls the
// keyboard; it never draws to a terminal or window itself.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "pc/Machine.h"

namespace frontends {

// The display adapter the program sees, as the PC's display detection would
// find it. How a front-end shows that adapter's screens (terminal cells,
// an image protocol, braille, a window) is its own business and is not told.
enum class Adapter {
  kMono,  // monochrome text: no graphics screen
  kCga,   // colour text and the 640 x 200 two-colour screen
  kEga,   // colour text and the 640 x 350 sixteen-colour screen
};

struct Capabilities {
  Adapter adapter = Adapter::kCga;
};

// Thrown by NextKey when the user has asked the front-end itself to end the
// program (closed its window). The program leaves by its quit path from
// wherever it is, as F10 on the main menu does (shell::Run).
struct QuitRequested : std::exception {
  const char* what() const noexcept override { return "quit requested"; }
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Shows the machine's screen as it stands now.
  virtual void Present(const pc::Machine& machine) = 0;
  // Blocks until a key is typed and returns its key string (never empty).
  virtual std::string NextKey() = 0;
  // True when a key has been typed and not yet taken.
  virtual bool KeyReady() = 0;
  // Sounds one tone.
  virtual void Tone(const pc::Tone& tone) = 0;
  virtual Capabilities Caps() const = 0;
};

// A mouse click on the screen comes among the keys as a key string of its
// own: code 0, the scan code kClickScan (which no PC key has), then the
// clicked cell's row (1-25) and column (1-80), one byte each. The wheel
// comes as Up (away from the user) and Down. The key reader passes clicks
// by unless a screen asks for them (ui::GetKeyOrClick), so a click acts only
// where a screen gives it a meaning.
inline constexpr uint8_t kClickScan = 0xFE;

struct ScreenCell {
  int row = 0;  // 1-25
  int col = 0;  // 1-80
  bool operator==(const ScreenCell&) const = default;
};

// The click key of a cell; "" for a cell off the screen.
std::string ClickKey(int row, int col);
// The cell a click key names; nothing for any other key string.
std::optional<ScreenCell> ClickedCell(std::string_view key);

// Plays the tones the machine has queued, then presents it.
void PresentMachine(Frontend& frontend, pc::Machine& machine);

}  // namespace frontends
