// The window area of cores whose dimensions are stored on two scales: a
// dimension up to 32.767 mm in 0.001 mm steps (positive), a larger one in
// 0.01 mm steps (negative). The formulas mix the two within one core, as
// the large U and E cores of the sample catalogue do.
#include "db/WindowArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/FormatMask.h"
#include "tools/SourceParser.h"

namespace {

db::CoreRecord Figure(int number) {
  db::CoreRecord c;
  c.figureNumber = static_cast<int16_t>(number);
  return c;
}

db::DimensionRecord Cdf(int16_t c, int16_t d, int16_t f) {
  db::DimensionRecord dims;
  dims.dim[2] = c;
  dims.dim[3] = d;
  dims.dim[5] = f;
  return dims;
}

TEST(WindowAreaSteps, FineAndCoarseDimensionsInOneCore) {
  const struct {
    const char* what;
    int figure;
    int16_t c, d, f;
    float area;  // cm^2, worked out by hand
  } cases[] = {
      // C x D
      {"C fine, D coarse", 2, 30000, -4800, 0, 14.4f},  // 3.0 cm x 4.8 cm
      {"C coarse, D fine", 2, -4000, 12500, 0, 5.0f},   // 4.0 cm x 1.25 cm
      // C x (D - F) / 2
      {"U93/76/30: C fine, D coarse, F fine", 6, 30000, -4800, 28000, 3.0f},  // 3.0 x (4.8 - 2.8) / 2
      {"C coarse, D and F fine", 6, -5000, 30000, 10000, 5.0f},               // 5.0 x (3.0 - 1.0) / 2
      {"C fine, D and F coarse", 6, 20000, -6000, -3500, 2.5f},               // 2.0 x (6.0 - 3.5) / 2
      {"D coarse, F fine, another figure", 30, 10000, -4000, 15000, 1.25f},   // 1.0 x (4.0 - 1.5) / 2
  };
  for (const auto& c : cases)
    EXPECT_NEAR(db::WindowArea(Figure(c.figure), Cdf(c.c, c.d, c.f)), c.area, 1e-5f) << c.what;
}

TEST(WindowAreaSteps, TheSampleU93CoreStoresItsWindowHeightCoarseAndShowsThreeSquareCentimetres) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::ParseSourceFolder(std::filesystem::path(CORVANE_SOURCE_DIR) / "data", contents, errors));
  const db::CoreEntry* u93 = nullptr;
  for (const db::CoreEntry& c : contents.cores)
    if (c.partNumber == "9477093002") u93 = &c;
  ASSERT_NE(u93, nullptr);
  // C 30.0 mm fits the fine steps; D 48.0 mm does not; F 28.0 mm does.
  EXPECT_EQ(u93->dimensions.dim[2], 30000);
  EXPECT_EQ(u93->dimensions.dim[3], -4800);
  EXPECT_EQ(u93->dimensions.dim[5], 28000);
  EXPECT_EQ(u93->record.figureNumber, 6);
  const float aw = db::WindowArea(u93->record, u93->dimensions);
  EXPECT_NEAR(aw, 3.0f, 1e-5f);
  EXPECT_EQ(text::FormatMask("####.###", aw), "   3.000");  // as the browse and detail show it
}

}  // namespace
