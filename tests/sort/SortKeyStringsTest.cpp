// SortKeyStrings against std::sort on the same keys: byte order with
// unsigned bytes, shorter prefixes first, every size around the switch to
// insertion sort, already ordered and reversed input, equal keys.
#include "catalogue/SortEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Keys 1..n (entry 0 empty), with `alphabet` bytes and lengths 0..maxLength.
std::vector<std::string> RandomKeys(int n, uint32_t seed, const std::string& alphabet, int maxLength) {
  std::mt19937 rng(seed);
  std::vector<std::string> keys(1);
  for (int i = 0; i < n; ++i) {
    std::string k;
    const int length = static_cast<int>(rng() % static_cast<uint32_t>(maxLength + 1));
    for (int c = 0; c < length; ++c) k += alphabet[rng() % alphabet.size()];
    keys.push_back(k);
  }
  return keys;
}

std::vector<std::string> Expected(std::vector<std::string> keys) {
  std::sort(keys.begin() + 1, keys.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  return keys;
}

TEST(SortKeyStrings, OrdersAsUnsignedBytesWithAPrefixBeforeItsLongerKeys) {
  std::vector<std::string> keys{"", "b", "\xF9\xFF", "ab", "a", "\x01", "", "a\x80", "a\x7F"};
  SCOPED_TRACE("mixed bytes");
  catalogue::SortKeyStrings(keys, 8);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "", "\x01", "a", "ab", "a\x7F", "a\x80", "b", "\xF9\xFF"}));
}

TEST(SortKeyStrings, EverySizeAndShapeComesOutAsStdSortHasIt) {
  const std::string bytes{'\x00', '\x01', ' ', '5', 'A', '\x7F', '\x80', '\xFF'};
  for (int n : {0, 1, 2, 8, 9, 10, 11, 19, 20, 21, 57, 300, 1000}) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      std::vector<std::string> keys = RandomKeys(n, seed * 7919u + static_cast<uint32_t>(n), bytes, 6);
      const std::vector<std::string> want = Expected(keys);
      catalogue::SortKeyStrings(keys, n);
      EXPECT_EQ(keys, want) << "n = " << n << ", seed " << seed;
    }
    // Already ordered, reversed, and all equal: the pivot at either end.
    std::vector<std::string> ordered = Expected(RandomKeys(n, 99, bytes, 4));
    std::vector<std::string> reversed = ordered;
    std::reverse(reversed.begin() + 1, reversed.end());
    std::vector<std::string> equal(static_cast<size_t>(n) + 1, "same");
    equal[0].clear();
    for (auto* keys : {&ordered, &reversed, &equal}) {
      const std::vector<std::string> want = Expected(*keys);
      catalogue::SortKeyStrings(*keys, n);
      EXPECT_EQ(*keys, want) << "n = " << n;
    }
  }
}

TEST(SortKeyStrings, LeavesEntryZeroAndEntriesAfterNAlone) {
  std::vector<std::string> keys{"zero", "c", "b", "a", "last"};
  catalogue::SortKeyStrings(keys, 3);
  EXPECT_EQ(keys, (std::vector<std::string>{"zero", "a", "b", "c", "last"}));
  std::vector<std::string> shorter{"", "b", "a"};
  catalogue::SortKeyStrings(shorter, 5);  // n beyond the keys present
  EXPECT_EQ(shorter, (std::vector<std::string>{"", "a", "b"}));
}

}  // namespace
