// A decoded range turned into runs of stored values must answer exactly as
// decoding each stored value and comparing it would: checked for all 65,536
// stored values, for every scale the passes use, on ranges whose bounds fall
// on decoded values, between them, across 0 and outside everything.
#include "catalogue/StoredRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "db/Records.h"

namespace {

float Hundredths(int16_t s) { return static_cast<float>(s) / 100.0f; }
float Thousandths(int16_t s) { return static_cast<float>(s) / 1000.0f; }

struct Scale {
  const char* name;
  catalogue::StoredRange::Decoder decode;
};

const Scale kScales[] = {
    {"lm and Ve", Hundredths},
    {"Ae", Thousandths},
    {"dimension", db::DimensionMm},
    {"weight", db::WeightGrams},
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const catalogue::Range kRanges[] = {
    {0, 0},            // only what decodes to 0
    {0, 999},          // a default range
    {0, 50},
    {0.5f, 2.0f},
    {12.5f, 20},       // bounds that both encodings of a dimension reach
    {0.001f, 0.001f},  // a single decoded value, inexact in binary
    {0.0015f, 0.0016f},  // between two neighbouring stored values
    {-5, 5},           // across 0
    {-40, -0.5f},      // negative values only
    {100, 400},        // only the coarse (negative stored) encodings reach it
    {327.67f, 327.68f},
    {20, 10},          // inverted: nothing
    {-kInf, kInf},     // everything
    {1e9f, 2e9f},      // beyond every stored value
    {kNaN, 10},        // not a number: nothing
    {0, kNaN},
};

TEST(StoredRange, AnswersAsDecodingEveryStoredValueWould) {
  for (const Scale& scale : kScales) {
    for (const catalogue::Range& r : kRanges) {
      const catalogue::StoredRange stored(r, scale.decode);
      int mismatches = 0, held = 0;
      for (int s = -32768; s <= 32767; ++s) {
        const float v = scale.decode(static_cast<int16_t>(s));
        const bool expected = r.min <= v && v <= r.max;
        const bool got = stored.Holds(static_cast<int16_t>(s));
        held += got;
        if (got != expected && ++mismatches <= 3)
          ADD_FAILURE() << scale.name << " [" << r.min << ", " << r.max << "] stored " << s
                        << " decodes to " << v << ": expected " << expected;
      }
      EXPECT_EQ(mismatches, 0) << scale.name << " [" << r.min << ", " << r.max << "]";
      if (std::isnan(r.min) || std::isnan(r.max) || r.min > r.max) {
        EXPECT_EQ(held, 0) << scale.name;
      }
    }
  }
}

// The two encodings of one dimension both land in a range that starts on it.
TEST(StoredRange, BothEncodingsOfABoundAreHeld) {
  const catalogue::StoredRange stored({12.5f, 20}, db::DimensionMm);
  EXPECT_TRUE(stored.Holds(12500));
  EXPECT_TRUE(stored.Holds(-1250));
  EXPECT_FALSE(stored.Holds(12499));
  EXPECT_FALSE(stored.Holds(-1249));
  EXPECT_TRUE(stored.Holds(-2000));
  EXPECT_FALSE(stored.Holds(-2001));
  EXPECT_FALSE(stored.Holds(0));
}

}  // namespace
