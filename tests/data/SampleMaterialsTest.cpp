// The sample's materials show every column of the material screens: each
// value of each browse layout and of the detail screen is given by some
// material and, where the screens print blanks for a value not given,
// missing from another. So whoever tries the program on the sample sees
// every column filled and every column blank somewhere.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "materials/MaterialList.h"
#include "tools/DatabaseBuild.h"

namespace {

using testsupport::AppHarness;

struct Span {
  int row;  // 0: every material row of the browse
  int col;
  int width;
  bool optional;  // blanks when the material does not give the value
  const char* what;
};

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

struct Sample {
  AppHarness h;
  int count = 0;
  Sample() {
    std::vector<std::string> errors;
    EXPECT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", h.fx.Dir(), errors));
    EXPECT_TRUE(h.StartUp());
    count = h.App().db.materialCount;
  }
  // What a span shows for each material, through `show`.
  static void Check(const std::vector<Span>& spans, const std::vector<std::vector<std::string>>& shown) {
    for (size_t i = 0; i < spans.size(); ++i) {
      bool given = false, missing = false;
      for (const auto& material : shown) (Blank(material[i]) ? missing : given) = true;
      EXPECT_TRUE(given) << spans[i].what << " is given by no material";
      if (spans[i].optional) {
        EXPECT_TRUE(missing) << spans[i].what << " is given by every material";
      }
    }
  }
};

TEST(SampleMaterials, EveryBrowseColumnIsFilledSomewhereAndBlankElsewhere) {
  const struct {
    const char* key;
    std::vector<Span> spans;
  } layouts[] = {
      {"1", {{0, 25, 6, false, "u.i"}, {0, 32, 6, true, "u.max"}, {0, 39, 6, false, "B-sat"},
             {0, 46, 3, true, "@ Oe"}, {0, 50, 6, true, "B-res"}, {0, 57, 6, true, "Hc"},
             {0, 64, 7, true, "Min Freq"}, {0, 72, 7, true, "Max"}}},
      {"2", {{0, 25, 5, true, "Loss"}, {0, 31, 7, true, "@ Freq"}, {0, 40, 5, true, "DF"},
             {0, 46, 8, true, "Resis."}, {0, 57, 5, true, "Spec Gr."}, {0, 64, 3, false, "Curie Temp"}}},
      {"3", {{0, 25, 55, true, "Notes"}}},
  };
  for (const auto& layout : layouts) {
    std::vector<std::vector<std::string>> shown;
    int count = 0;
    // Every page of the layout, twenty materials a page.
    for (int page = 0; page == 0 || page * 20 < count; ++page) {
      Sample s;
      count = s.count;
      ASSERT_GT(count, 0);
      std::vector<std::string> keys = {layout.key};
      keys.insert(keys.end(), static_cast<size_t>(page), "PgDn");
      s.h.Keys(keys);
      s.h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kBrowse); });
      for (int row = 4; row < 4 + std::min(20, count - page * 20); ++row) {
        std::vector<std::string> values;
        for (const Span& sp : layout.spans) values.push_back(s.h.Text(row, sp.col, sp.width));
        shown.push_back(values);
      }
    }
    ASSERT_EQ(static_cast<int>(shown.size()), count);
    Sample::Check(layout.spans, shown);
  }
}

TEST(SampleMaterials, EveryDetailValueIsFilledSomewhereAndBlankElsewhere) {
  const std::vector<Span> spans = {
      {3, 23, 6, false, "initial permeability"}, {3, 41, 9, true, "its frequency"},
      {4, 23, 6, true, "maximum permeability"},  {5, 23, 6, false, "saturation"},
      {5, 41, 4, true, "its field strength"},    {6, 23, 6, true, "residual flux density"},
      {7, 23, 6, true, "coercive force"},        {9, 23, 6, true, "loss factor"},
      {9, 44, 9, true, "its frequency"},         {9, 59, 3, true, "its temperature"},
      {10, 24, 5, true, "disaccommodation"},     {13, 22, 7, true, "resistivity"},
      {14, 24, 5, true, "specific gravity"},     {15, 26, 3, false, "Curie temperature"},
      {16, 28, 7, true, "lowest frequency"},     {16, 40, 7, true, "highest frequency"},
      {17, 8, 70, true, "note"},
      // The curve marks. Curves 2 and 9 (loss factor and loss against
      // temperature) have no graph frame of their own yet, so the sample
      // gives neither.
      {19, 7, 1, true, "curve 1"}, {21, 7, 1, true, "curve 3"}, {22, 7, 1, true, "curve 4"},
      {23, 7, 1, true, "curve 5"}, {19, 42, 1, true, "curve 6"}, {20, 42, 1, true, "curve 7"},
      {21, 42, 1, true, "curve 8"}, {23, 42, 1, true, "curve A"},
  };
  Sample s;
  std::vector<std::vector<std::string>> shown;
  for (int p = 1; p <= s.count; ++p) {
    s.h.App().materials.currentMaterial = p;
    s.h.Run([](state::App& app) { materials::RunMaterialList(app, materials::MaterialListScreen::kDetail); });
    std::vector<std::string> values;
    for (const Span& sp : spans) values.push_back(s.h.Text(sp.row, sp.col, sp.width));
    shown.push_back(values);
  }
  s.Check(spans, shown);
}

}  // namespace
