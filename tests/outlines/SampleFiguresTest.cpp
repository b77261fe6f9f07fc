// The sample's figures and cores: each figure draws exactly the dimension
// letters its legend at the top of figures.txt names, the same on both
// screens, and every dimension a sample core gives has its letter on the
// figure the core names, so the detail screen never shows a value the
// drawing does not explain.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "figures/FigureProgram.h"
#include "FixtureDb.h"
#include "tools/DatabaseBuild.h"
#include "tools/FigureAssembler.h"

namespace {

// The letters a program draws, each once, in alphabetical order.
std::string Letters(const std::string& program) {
  const std::string labels = figures::FigureLabels(program);
  const std::set<char> letters(labels.begin(), labels.end());
  return std::string(letters.begin(), letters.end());
}

TEST(SampleFigures, EachDrawsTheLettersOfItsLegendOnBothScreens) {
  // The legend of figures.txt, figure by figure.
  const char* const legend[] = {"ABCDEF", "ABCDEFG", "ABC",    "ABCDEFG", "ABCDEF",
                                "ABCDEF", "ABCDEFG", "ABCDEFG", "ABCDEF", "ABCDEF",
                                "ABCDEFG", "ABCDEF", "ABCDEFG", "ABCD",   "AB"};
  std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/data/figures.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<db::FigureEntrySource> figures;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::AssembleFigures(text.str(), "figures.txt", figures, errors)) << errors[0];
  ASSERT_EQ(figures.size(), std::size(legend));
  for (size_t k = 0; k < figures.size(); ++k) {
    EXPECT_EQ(Letters(figures[k].cga), legend[k]) << "figure " << k + 1 << " cga";
    EXPECT_EQ(Letters(figures[k].ega), legend[k]) << "figure " << k + 1 << " ega";
  }
}

TEST(SampleFigures, EveryDimensionOfEveryCoreIsLabelledOnItsFigureOnBothScreens) {
  testsupport::FixtureDb fx;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", fx.Dir(), errors))
      << (errors.empty() ? "" : errors[0]);
  db::Database d;
  fx.Open(d);
  ASSERT_GT(d.coreCount, 0);
  // The letters of each figure as the program reads it from FIGURES.db1:
  // display mode 1 takes the 640 x 200 directory, 2 the 640 x 350 one.
  std::map<int, std::string> cga, ega;
  for (auto [mode, letters] : {std::pair{1, &cga}, std::pair{2, &ega}}) {
    ASSERT_TRUE(db::LoadFigureDirectory(d, mode));
    for (int k = 1; k <= d.figureCount; ++k) (*letters)[k] = Letters(db::ReadFigure(d, k));
  }
  // Each letter a core gives and its figure does not draw, by form and
  // figure, with the first core of each.
  std::map<std::string, std::string> missing;
  for (int r = 1; r <= d.coreCount; ++r) {
    db::ReadCore(d, r);
    db::ReadDimensions(d);
    const int figure = d.core.figureNumber;
    for (int i = 0; i < 8; ++i) {
      if (d.dimensions.dim[i] == 0) continue;
      const char letter = static_cast<char>('A' + i);
      for (const auto& [screen, letters] : {std::pair{"cga", &cga}, std::pair{"ega", &ega}}) {
        const auto it = letters->find(figure);
        if (it != letters->end() && it->second.find(letter) != std::string::npos) continue;
        db::ReadPartNumber(d);
        const std::string key = std::string(1, letter) + " on figure " + std::to_string(figure) + " " + screen +
                                ", form " + d.codes.FormName(d.core.formCode);
        missing.emplace(key, d.coreText);
      }
    }
  }
  for (const auto& [what, core] : missing) ADD_FAILURE() << what << " is not drawn (core " << core << ", ...)";
}

TEST(SampleFigures, EveryCoreHasAFigureOfItsForm) {
  // The figures data/README.md gives each form ("Which figure suits which
  // form"): EFD, EER, planar, drum and rod cores are filed under the forms
  // named there.
  const std::map<std::string, std::set<int>> suits = {
      {"EE", {1, 11, 13}}, {"EK", {1}},   {"LL", {1}},          {"FF", {1, 11}},   {"POT", {2}},
      {"Pot-Half", {2}},   {"CUP", {2}},  {"PM", {2}},          {"RS", {2}},       {"DS", {2}},
      {"X", {2}},          {"Torroid", {3}}, {"RM", {4}},       {"ETD", {5, 12}},  {"EC", {5, 12}},
      {"CC/UU", {6}},      {"PQ", {7}},   {"EP", {8}},          {"EI", {9, 13}},   {"CI/UI", {10}},
      {"Bobbin", {14}},    {"FR", {15}},  {"Misc", {11, 14, 15}},
  };
  testsupport::FixtureDb fx;
  std::vector<std::string> errors;
  ASSERT_TRUE(tools::BuildDatabase(std::string(CORVANE_SOURCE_DIR) + "/data", fx.Dir(), errors))
      << (errors.empty() ? "" : errors[0]);
  db::Database d;
  fx.Open(d);
  ASSERT_GT(d.coreCount, 0);
  std::map<std::string, std::string> wrong;  // form and figure: the first core
  for (int r = 1; r <= d.coreCount; ++r) {
    db::ReadCore(d, r);
    const std::string form = d.codes.FormName(d.core.formCode);
    const auto it = suits.find(form);
    if (it != suits.end() && it->second.count(d.core.figureNumber)) continue;
    db::ReadPartNumber(d);
    wrong.emplace("form " + form + " on figure " + std::to_string(d.core.figureNumber), d.coreText);
  }
  for (const auto& [what, core] : wrong) ADD_FAILURE() << what << " (core " << core << ", ...)";
}

}  // namespace
