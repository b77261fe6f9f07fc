// How the virtual PC meets the world. A front-end shows the machine, hands out
// keys as PC key strings, sounds tones and says what the display can do.
// The program calls Present whenever it waits for a key or polls the
// keyboard; it never draws to a terminal or window itself.
#pragma once

#include <string>

#include "pc/Machine.h"

namespace frontends {

struct Capabilities {
  bool colour = true;   // the text adapter shows colour
  bool images = false;  // the display can show a graphics screen as an image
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

// Plays the tones the machine has queued, then presents it.
void PresentMachine(Frontend& frontend, pc::Machine& machine);

}  // namespace frontends
