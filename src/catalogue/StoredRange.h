// A range of decoded values turned into the stored 16-bit values that decode
// into it, so that a pass over every core compares integers instead of
// decoding (and dividing) once per core.
//
// The scaled fields decode by one division whose divisor depends only on the
// stored value's sign: lm, Ae and Ve by 100, 1000 and 100; a dimension by 1000
// when 0 or above and by -100 when negative; a weight by 100 and -10. Such a
// decoding is monotone on each of the two sign halves (-32768..-1 and
// 0..32767): the stored value converts to a single exactly, and a correctly
// rounded division by a constant keeps the order (it reverses it for a
// negative divisor). On a monotone half, the stored values whose decoded value
// v meets min <= v <= max are one run of consecutive values, found by two
// binary searches on that very decoding. So "min <= decode(s) <= max" and
// "s in the run of its half" give the same answer for every stored s; the
// tests check all 65,536 of them.
#pragma once

#include <array>
#include <cstdint>

#include "catalogue/Range.h"

namespace catalogue {

class StoredRange {
 public:
  using Decoder = float (*)(int16_t stored);

  // The stored values s with range.min <= decode(s) <= range.max. `decode`
  // must be monotone (either way) on each sign half. A bound that is not a
  // number holds nothing, as the comparisons it stands for hold nothing.
  StoredRange(catalogue::Range range, Decoder decode);

  bool Holds(int16_t stored) const {
    // Each run as its first value and its length less one: one unsigned
    // comparison per run, and an empty run is one no value reaches.
    const int s = stored;
    // Both comparisons made, without a branch between them.
    const int in0 = static_cast<uint32_t>(s - first_[0]) <= span_[0];
    const int in1 = static_cast<uint32_t>(s - first_[1]) <= span_[1];
    return (in0 | in1) != 0;
  }

 private:
  // The runs of the negative half (k = 0) and of the other (k = 1). When the
  // two meet at 0 they are kept as one run in [0], and [1] is empty.
  std::array<int, 2> first_{kNoRun, kNoRun};
  std::array<uint32_t, 2> span_{0, 0};
  // A first value that no stored value comes within reach of.
  static constexpr int kNoRun = 1 << 20;
};

}  // namespace catalogue
