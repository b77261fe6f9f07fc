// The window area of a core: one figure of each formula, the figures without
// one, the low byte of the figure number and both dimension encodings.
#include "db/WindowArea.h"

#include <gtest/gtest.h>

#include "text/FormatMask.h"

namespace {

db::CoreRecord Figure(int number) {
  db::CoreRecord c;
  c.figureNumber = static_cast<int16_t>(number);
  return c;
}

// C = 10 mm, D = 20 mm, E = 5 mm, F = 8 mm, G = 6 mm (stored in 0.001 mm).
db::DimensionRecord Dims(int c = 10000, int d = 20000) {
  db::DimensionRecord dims;
  dims.dim = {31000, 22000, static_cast<int16_t>(c), static_cast<int16_t>(d), 5000, 8000, 6000, 1000};
  return dims;
}

constexpr float kRound = 0.78539823f;  // 355 x 0.5 x 0.5 / 113: a 1 cm hole

TEST(WindowArea, EachFigureGroupUsesItsFormula) {
  const struct {
    int figure;
    float area;  // cm^2 with C 1, D 2, E 0.5, F 0.8, G 0.6 cm
  } cases[] = {
      {1, kRound},          {25, kRound},                       // pi (C/2)^2
      {2, 2.0f},            {15, 2.0f},  {36, 2.0f}, {57, 2.0f},  // C x D
      {6, 0.6f},            {24, 0.6f},  {38, 0.6f}, {48, 0.6f},  // C x (D - F) / 2
      {8, 0.75f},           {44, 0.75f}, {58, 0.75f},            // C x (D - E) / 2
      {45, 0.7f},                                               // C x (D - G) / 2
      {46, 2.0f + kRound},  {59, 2.0f + kRound},                // C x D + pi (C/2)^2
      {0, 0.0f},            {39, 0.0f},  {60, 0.0f}, {255, 0.0f},  // no formula
      {257, kRound},        {258, 2.0f},                         // only the low byte counts
  };
  for (const auto& c : cases)
    EXPECT_NEAR(db::WindowArea(Figure(c.figure), Dims()), c.area, 1e-6f) << "figure " << c.figure;
}

TEST(WindowArea, ARoundWindowOf10MillimetresIs0Point7854) {
  const float aw = db::WindowArea(Figure(1), Dims(10000));
  EXPECT_EQ(text::FormatMask("#.####", aw), "0.7854");
  EXPECT_FLOAT_EQ(aw, 355.0f * 0.5f * 0.5f / 113.0f);
}

TEST(WindowArea, BothDimensionEncodingsGiveTheSameArea) {
  // -1000 counts 0.01 mm: 10 mm, as 10000 does; -2000 is 20 mm.
  EXPECT_FLOAT_EQ(db::WindowArea(Figure(1), Dims(-1000)), db::WindowArea(Figure(1), Dims(10000)));
  EXPECT_NEAR(db::WindowArea(Figure(2), Dims(-1000, -2000)), 2.0f, 1e-6f);
  // 40 mm by 25 mm in the coarse steps: 4 cm x 2.5 cm.
  EXPECT_NEAR(db::WindowArea(Figure(3), Dims(-4000, -2500)), 10.0f, 1e-5f);
}

TEST(WindowArea, AbsentDimensionsGiveNoArea) {
  EXPECT_EQ(db::WindowArea(Figure(1), db::DimensionRecord{}), 0.0f);
  EXPECT_EQ(db::WindowArea(Figure(2), db::DimensionRecord{}), 0.0f);
}

}  // namespace
