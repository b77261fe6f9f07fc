// Sorting key strings in memory.
#pragma once

#include <string>
#include <vector>

namespace catalogue {

// Sorts entries 1..n of `sortKeys` (entry 0 is not used) into ascending
// order, comparing as byte strings: unsigned bytes, the first difference
// deciding, a key that is the beginning of another being the smaller. A
// swap exchanges the strings' handles, never their text. n is clamped to
// the entries present. Keys are expected to be distinct (every sort key ends
// with its record's own view entry); equal keys are still sorted correctly.
void SortKeyStrings(std::vector<std::string>& sortKeys, int n);

}  // namespace catalogue
