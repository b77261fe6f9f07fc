// The runs of stored values of a decoded range (see StoredRange.h).
#include "catalogue/StoredRange.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace catalogue {

namespace {

// The first s in [from, to] for which `holds(s)` is true, given that it is
// false up to some point and true from there on; to + 1 when it never holds.
template <typename Pred>
int FirstWhere(int from, int to, Pred&& holds) {
  int low = from, high = to + 1;  // the answer lies in [low, high]
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (holds(mid))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

}  // namespace

StoredRange::StoredRange(catalogue::Range range, Decoder decode) {
  if (std::isnan(range.min) || std::isnan(range.max)) return;
  const float min = range.min, max = range.max;
  auto value = [&](int s) { return decode(static_cast<int16_t>(s)); };
  const int halves[2][2] = {{-32768, -1}, {0, 32767}};
  std::array<int, 2> low{}, high{};
  for (int k = 0; k < 2; ++k) {
    const int from = halves[k][0], to = halves[k][1];
    if (value(from) <= value(to)) {
      // Rising: min <= v from some point on, v <= max up to some point.
      low[k] = FirstWhere(from, to, [&](int s) { return min <= value(s); });
      high[k] = FirstWhere(from, to, [&](int s) { return value(s) > max; }) - 1;
    } else {
      // Falling: v <= max from some point on, min <= v up to some point.
      low[k] = FirstWhere(from, to, [&](int s) { return value(s) <= max; });
      high[k] = FirstWhere(from, to, [&](int s) { return value(s) < min; }) - 1;
    }
  }
  if (low[0] <= high[0] && high[0] == -1 && low[1] == 0 && low[1] <= high[1]) {
    low = {low[0], 1};  // one run across 0; the second made empty
    high = {high[1], 0};
  }
  for (int k = 0; k < 2; ++k) {
    if (low[k] > high[k]) continue;
    first_[k] = low[k];
    span_[k] = static_cast<uint32_t>(high[k] - low[k]);
  }
}

}  // namespace catalogue
