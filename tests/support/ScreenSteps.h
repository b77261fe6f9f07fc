// Runs one screen through several steps of keys without leaving it, and
// keeps the screen as it stood after each step: for the tests that must see
// what a later, shorter value leaves of an earlier one on the same screen.
//
//   auto seen = RunSteps(h, {{}, {"J", "\"10000\"", "Enter"}, {"Up"}}, screen);
//   seen[0]  the screen on entry, before the first key
//   seen[2]  after "Up", when the screen waited for the next key
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "pc/TextScreen.h"

namespace testsupport {

// The screen after each step, in order (a step without keys sees the same
// screen as the step before it, or the first screen shown).
std::vector<pc::TextScreen> RunSteps(AppHarness& h, const std::vector<std::vector<std::string>>& steps,
                                     const std::function<void(state::App&)>& screen);

}  // namespace testsupport
