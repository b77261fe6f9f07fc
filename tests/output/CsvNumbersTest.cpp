// The exact path of a single-precision value's text (Al's) against the
// general number text: every Al stored in the generated and MAS databases,
// the edges of the path's range, the ties of the seventh digit, and a sweep
// over the float bit patterns of both signs.
#include "output/CsvNumbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "GeneratedDb.h"
#include "output/Formats.h"
#include "tools/MasImport.h"

namespace {

std::string Fast(float value) {
  char text[output::kCsvNumberRoom];
  return std::string(text, output::WriteSingleNumber(text, value));
}

std::string General(float value) { return output::CsvNumber(static_cast<double>(value)); }

// How many of `values` write another text than the general path (the first
// few reported).
int Mismatches(const std::vector<float>& values) {
  int mismatches = 0;
  for (const float v : values)
    if (Fast(v) != General(v) && ++mismatches <= 5)
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << "): " << Fast(v) << " vs "
                    << General(v);
  return mismatches;
}

TEST(SingleNumber, EveryAlOfTheGeneratedAndMasDatabases) {
  std::vector<float> values;
  for (const db::CoreEntry& c : testsupport::GenerateContents(32766, 1991).cores)
    values.push_back(c.record.inductanceFactor);
  tools::MasImport mas;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::ImportMas(std::filesystem::path(CORVANE_SOURCE_DIR) / "third_party" / "mas", mas, errors));
  for (const db::CoreEntry& c : mas.contents.cores) values.push_back(c.record.inductanceFactor);
  ASSERT_GT(values.size(), 33000u);
  EXPECT_EQ(Mismatches(values), 0);
}

TEST(SingleNumber, TheTextsAtTheEdgesOfTheExactRange) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.0f, "0"},
               {-0.0f, "0"},
               {5.645039e-7f, "5.645039E-07"},
               {1.97446e-6f, "1.97446E-06"},
               {0.15f, ".15"},
               {-2.0f, "-2"},
               {1e7f, "1E+07"},
               {9999999.0f, "9999999"},
               {1e-11f, "1E-11"},
               {1234567.5f, "1234568"},  // a tie: to the even digit
               {1234566.5f, "1234566"},
               {123456.25f, "123456.2"},
               {0.1f, ".1"},
               {1e-8f, ".00000001"},
               {1.5e-8f, "1.5E-08"},
               {inf, "INF"},
               {-inf, "-INF"},
               {std::numeric_limits<float>::quiet_NaN(), "NAN"}};
  for (const auto& k : cases) EXPECT_EQ(Fast(k.value), k.text) << k.value;

  std::vector<float> edges{FLT_MIN, -FLT_MIN, FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min()};
  // Either side of the range's ends, and of every power of ten inside it,
  // where the exponent's estimate and the carry of the rounding change.
  for (int p = -12; p <= 8; ++p) {
    float v = static_cast<float>(std::pow(10.0, p));
    for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0.0f);
    for (int k = 0; k < 9; ++k, v = std::nextafter(v, inf)) {
      edges.push_back(v);
      edges.push_back(-v);
    }
  }
  // Values whose seventh digit rounds up into a carry: 9.9999995 x 10^p.
  for (int p = -11; p <= 6; ++p) {
    const float v = static_cast<float>(9.9999995 * std::pow(10.0, p));
    edges.insert(edges.end(), {v, std::nextafter(v, 0.0f), std::nextafter(v, inf)});
  }
  EXPECT_EQ(Mismatches(edges), 0);
}

// The eighth significant digit a 5 and nothing after it: a value exactly
// half way between two seven-digit texts, where the rounding rule shows.
TEST(SingleNumber, TiesOfTheSeventhDigitRoundToEven) {
  std::vector<float> ties;
  for (int decimals = 0; decimals <= 4; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    for (int64_t t = 10000005; t < 100000000; t += 123450) {  // eight digits, the last a 5
      const double value = static_cast<double>(t) / 10.0 / scale;
      const float f = static_cast<float>(value);
      if (static_cast<double>(f) == value) ties.push_back(f);
    }
  }
  ASSERT_GT(ties.size(), 500u);
  EXPECT_EQ(Mismatches(ties), 0);
}

TEST(SingleNumber, ASweepOverTheBitPatternsOfBothSigns) {
  std::vector<float> values;
  for (uint64_t bits = 0; bits <= 0x7F800000u; bits += 2039) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    values.push_back(v);
    values.push_back(-v);
  }
  // Al's own decades (1E-10 to 1E-3 H/N^2), ten times as dense.
  for (uint32_t bits = std::bit_cast<uint32_t>(1e-10f); bits <= std::bit_cast<uint32_t>(1e-3f); bits += 203)
    values.push_back(std::bit_cast<float>(bits));
  EXPECT_EQ(Mismatches(values), 0);
}

}  // namespace
