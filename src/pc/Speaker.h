// The PC speaker: tones of a frequency in hertz and a duration in clock ticks
// of 1/18.2 s. The model keeps the tones sounded since the front-end last
// took them; a front-end plays them (or rings a bell) and tests read them.
#pragma once

#include <vector>

namespace pc {

struct Tone {
  double hz = 0;      // frequency
  double ticks = 0;   // duration in clock ticks (1/18.2 s)
  bool operator==(const Tone&) const = default;
};

constexpr double kTicksPerSecond = 18.2;

class Speaker {
 public:
  void Sound(double hz, double ticks) { pending_.push_back({hz, ticks}); }
  // Tones sounded since the last call; the list is emptied.
  std::vector<Tone> Take() {
    std::vector<Tone> t;
    t.swap(pending_);
    return t;
  }

 private:
  std::vector<Tone> pending_;
};

}  // namespace pc
