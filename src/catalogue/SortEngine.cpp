// The sort of the key strings: a quicksort with an explicit stack, finished
// by insertion sort on short ranges. The pivot is the median of the first,
// the middle and the last key of the range, so keys already in order (a
// list sorted before, or records whose keys follow their numbers) split in
// halves instead of one key at a time. Every key is distinct, so the order
// that comes out is the same whatever the pivots.
#include "catalogue/SortEngine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace catalogue {

namespace {

// Ranges of fewer keys than this are finished by insertion sort.
constexpr int kInsertionBelow = 10;
// Pending ranges. The larger part of every partition is pushed and the
// smaller sorted next, so the depth stays near log2(n) + 1: 16 for the
// largest list a database can hold. 600 leaves room for any n.
constexpr int kStackSize = 600;

void InsertionSort(std::vector<std::string>& key, int low, int high) {
  for (int i = low + 1; i <= high; ++i)
    for (int k = i - 1; k >= low && key[k] > key[k + 1]; --k) std::swap(key[k], key[k + 1]);
}

// Moves the median of key[low], key[middle] and key[high] to `low`.
void MedianToLow(std::vector<std::string>& key, int low, int high) {
  const int mid = low + (high - low) / 2;
  if (key[mid] < key[low]) std::swap(key[mid], key[low]);
  if (key[high] < key[low]) std::swap(key[high], key[low]);
  if (key[high] < key[mid]) std::swap(key[high], key[mid]);
  // Now key[low] <= key[mid] <= key[high]: the median is at mid.
  std::swap(key[low], key[mid]);
}

// Partitions [low, high] around the key at `low` and returns where that
// pivot ends up.
//
// The pivot is never copied out: it is always one of the two keys being
// compared, at i or at j, and it changes sides with every swap. Scanning
// down, the pivot stands at i and j walks towards it past keys that are not
// smaller; the first smaller key is swapped with it, which puts the pivot at
// j. Scanning up, i walks towards the pivot past keys that are not greater;
// the first greater key is swapped, the pivot is back at i, and j steps past
// the key just placed. When i and j meet the pivot stands there, every key
// before it is not greater and every key after it not smaller.
int Partition(std::vector<std::string>& key, int low, int high) {
  int i = low;
  int j = high;
  for (;;) {
    while (i < j && key[i] <= key[j]) --j;  // pivot at i
    if (i >= j) break;
    std::swap(key[i], key[j]);              // pivot now at j
    ++i;
    while (i < j && key[j] >= key[i]) ++i;  // pivot at j
    if (i >= j) break;
    std::swap(key[i], key[j]);              // pivot now at i
    --j;
  }
  return i;
}

}  // namespace

void SortKeyStrings(std::vector<std::string>& key, int n) {
  n = std::min(n, static_cast<int>(key.size()) - 1);
  if (n < 1) return;
  std::array<int, kStackSize + 1> stackLow{};
  std::array<int, kStackSize + 1> stackHigh{};
  int sp = 1;
  stackLow[1] = 1;  // the bottom entry: popped last, never processed
  stackHigh[1] = n;
  int low = 1;
  int high = n;
  for (;;) {
    while (high - low >= kInsertionBelow - 1) {
      MedianToLow(key, low, high);
      const int i = Partition(key, low, high);
      const int j = i + 1;
      ++sp;
      // The pivot stays inside the left part [low, i]; when it is the
      // largest key the left part is the whole range again, now with its
      // largest key last, and the next partition of it splits it.
      if (i - low >= high - j) {
        stackLow[sp] = low;
        stackHigh[sp] = i;
        low = j;
      } else {
        stackLow[sp] = j;
        stackHigh[sp] = high;
        high = i;
      }
    }
    if (high > low) InsertionSort(key, low, high);
    low = stackLow[sp];
    high = stackHigh[sp];
    --sp;
    if (sp == 0) return;
  }
}

}  // namespace catalogue
