// The screen after each step of one run, taken when the program waits.
#include "ScreenSteps.h"

#include <map>

namespace testsupport {

std::vector<pc::TextScreen> RunSteps(AppHarness& h, const std::vector<std::vector<std::string>>& steps,
                                     const std::function<void(state::App&)>& screen) {
  // Every wait takes one key, so the keys still queued name the wait.
  std::vector<size_t> queuedAfter;
  for (const auto& keys : steps) {
    h.Keys(keys);
    queuedAfter.push_back(h.fe.KeysLeft());
  }
  const size_t total = h.fe.KeysLeft();
  std::map<size_t, pc::TextScreen> atKeysLeft;
  h.fe.OnWait([&](const pc::TextScreen& s) { atKeysLeft[h.fe.KeysLeft()] = s; });
  h.Run(screen);
  h.fe.OnWait(nullptr);

  std::vector<pc::TextScreen> seen;
  for (size_t queued : queuedAfter) {
    const auto it = atKeysLeft.find(total - queued);
    seen.push_back(it != atKeysLeft.end() ? it->second : pc::TextScreen());
  }
  return seen;
}

}  // namespace testsupport
