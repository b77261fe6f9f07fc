// The rules of the MAS import one by one, on values made up for each case:
// the material names and code tables, the makers' formulas, the axes and
// loss frequencies of the curves, and the gap model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/MasCurves.h"
#include "tools/MasGaps.h"
#include "tools/MasModels.h"
#include "tools/MasNames.h"

namespace tools::mas {
namespace {

// ShortName is given the whole list of a maker's names, since the code of a family depends on its
// other grades as well as on the name asked for. The list must therefore hold the longest grades:
// they are what forces the cut that "MPP 14" shows.
TEST(MasNames, NamesEachMaterialByOneWordOfItsFamilyAndGrade) {
  const std::vector<std::string> magnetics = {"MPP 14", "MPP 550", "Kool Mµ 60", "Kool Mµ MAX 14",
                                              "Kool Mµ Hƒ 26", "Kool Mµ Hƒ 125", "75-Series 26",
                                              "High DC Bias XFlux 26", "Edge 14"};
  const struct {
    const char* name;
    const char* word;
  } cases[] = {
      {"MPP 14", "MP14"},          // MPP 550 makes MPP550 too long: the code cut for the family
      {"MPP 550", "MP550"},        {"Kool Mµ 60", "KM60"},     {"Kool Mµ MAX 14", "KMM14"},
      {"Kool Mµ Hƒ 26", "KH26"},   {"Kool Mµ Hƒ 125", "KH125"}, {"75-Series 26", "7S26"},
      {"High DC Bias XFlux 26", "HX26"}, {"Edge 14", "E14"},   {"N87", "N87"},
      {"DMR40B", "DMR40B"},        {"Mix 26", "-26"},          {"Mix 125", "-125"},
      {"MS 160", "MS160"},         {"Nanoperm 90000", "N90000"}, {"X-Indmix A", "XIA"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case keeps a name added by one from changing the codes of the next.
    // The names already in the list then occur twice, which must not alter their word.
    std::vector<std::string> names = magnetics;
    names.push_back(c.name);
    EXPECT_EQ(ShortName("M", c.name, names), c.word) << c.name;
  }
}

// The kind is decided before the composition: FeSi gives slot 4 as amorphous but no slot as
// electrical steel. The optional keeps "no slot" apart from slot 0, which is MnZn ferrite.
TEST(MasNames, ShowsMakersInTheVendorColumnAndKindsOnTheTypeSlots) {
  EXPECT_EQ(VendorName("Micrometals"), "Micrometals");
  EXPECT_EQ(VendorName("Shandong Jianuo"), "Jianuo");
  EXPECT_EQ(VendorName("Averylongmakername"), "Averylongmakername") << "one word stays";
  const struct {
    const char* kind;
    const char* composition;
    std::optional<int> slot;
  } kinds[] = {
      {"ferrite", "MnZn", 0},         {"ferrite", "NiZn", 1},      {"ferrite", "MgZn", 1},
      {"powder", "Iron", 2},          {"powder", "Carbonyl Iron", 2}, {"powder", "FeNiMo", 3},
      {"amorphous", "FeSi", 4},       {"powder", "FeSiAl", 5},     {"powder", "FeNi", 5},
      {"powder", "Proprietary", 5},   {"nanocrystalline", "", 6},  {"electricalSteel", "FeSi", std::nullopt},
  };
  for (const auto& k : kinds) EXPECT_EQ(TypeSlot(k.kind, k.composition), k.slot) << k.kind << " " << k.composition;
}

TEST(MasNames, MakesTablesWithTheMakersInOrderAndEveryNameOnce) {
  // TDK comes first here and Acme second, so the vendor order expected below cannot simply be the
  // input order. The repeated N87 and the electrical steel exercise the two irregular cases.
  const std::vector<MaterialId> ids = {
      {"TDK", "N87", "ferrite", "MnZn"},       {"Acme", "A05", "ferrite", "MnZn"},
      {"TDK", "N87", "ferrite", "MnZn"},       {"TDK", "K1", "ferrite", "NiZn"},
      {"Acme", "S1", "electricalSteel", ""},
  };
  const MasCodeTables t = MakeCodeTables(ids);
  EXPECT_EQ(t.tables.vendorNames[0], "Acme");
  EXPECT_EQ(t.tables.vendorNames[1], "TDK");
  EXPECT_EQ(t.tables.vendorNames[2], "");
  // The subscripts are vendor and type slot. Each name ends with a space, and nameIndex counts the
  // words, so the second N87 has index 1 and needs a word of its own.
  EXPECT_EQ(t.tables.vendorMaterialNames[1][0], "N87 N87#2 ");
  EXPECT_EQ(t.tables.vendorMaterialNames[1][1], "K1 ");
  // byIndex runs parallel to ids, with an empty entry for a refused material, so positions still
  // match. The codes map is keyed by maker and name and can hold just one of two equal names.
  ASSERT_EQ(t.byIndex.size(), 5u);
  EXPECT_EQ(t.byIndex[2]->nameIndex, 1);
  EXPECT_EQ(t.codes.at({"TDK", "N87"}).nameIndex, 0) << "a name given twice: the first";
  EXPECT_FALSE(t.byIndex[4].has_value());
  ASSERT_EQ(t.refused.size(), 1u);
  EXPECT_EQ(t.refused[0], "Acme S1: the kind \"electricalSteel\" has no type slot");
  EXPECT_EQ(t.tables.typeNames[5], "Alloy Powder");
}

Json Parse(const char* text) { return Json::parse(text); }

TEST(MasModels, EvaluatesTheMakersPermeabilityFactors) {
  const Json magnetics = Parse(R"({"method": "magnetics",
      "magneticFieldDcBiasFactor": {"a": 0.01, "b": 1e-6, "c": 2},
      "frequencyFactor": {"a": 0, "b": -1e-7, "c": 0, "d": 0, "e": 0},
      "temperatureFactor": {"a": 0.01, "b": 0.001, "c": 0, "d": 0, "e": 0}})");
  EXPECT_DOUBLE_EQ(*BiasPercent(magnetics, 0), 100);
  EXPECT_DOUBLE_EQ(*BiasPercent(magnetics, 100), 50) << "1 / (0.01 + 1e-6 x 100^2)";
  // The factor is 1 + b f here: 1 - 1e-7 x 1e6 = 0.9. The temperature factor below likewise adds
  // its polynomial to 1: 1 + 0.01 + 0.001 x 100 = 1.11.
  EXPECT_DOUBLE_EQ(*FrequencyPermeability(magnetics, 60, 1e6), 60 * 0.9);
  EXPECT_DOUBLE_EQ(*TemperatureFactor(magnetics, 100), 1.11);
  const Json micrometals = Parse(R"({"method": "micrometals",
      "magneticFieldDcBiasFactor": {"a": 0.01, "b": 1e-6, "c": 2, "d": 5},
      "frequencyFactor": {"a": 0.02, "b": 1e-6, "c": 1, "d": 2},
      "temperatureFactor": {"a": 500},
      "magneticFluxDensityFactor": {"a": 100, "b": 0, "c": 1, "d": 1e30, "e": 1, "f": 1e30}})");
  // The same fraction as for magnetics with d added: 1 / 0.02 + 5 = 55.
  EXPECT_DOUBLE_EQ(*BiasPercent(micrometals, 100), 55);
  // The permeability is passed as 0 to show that this method takes it from its own coefficients
  // and does not scale the argument.
  EXPECT_DOUBLE_EQ(*FrequencyPermeability(micrometals, 0, 0), 52) << "1 / 0.02 + 2";
  EXPECT_DOUBLE_EQ(*FrequencyPermeability(micrometals, 0, 30000), 22) << "1 / 0.05 + 2";
  // The 100 is the rise from 20 deg C to 120.
  EXPECT_DOUBLE_EQ(*TemperatureFactor(micrometals, 120), 1.05) << "500 x 100 x 1e-4 = 5 %";
  // With b at 0 and d and f at 1e30, the other terms vanish and a = 100 is left.
  EXPECT_NEAR(*FluxPercent(micrometals, 0.1), 100, 1e-9);
  const Json fairRite = Parse(R"({"method": "fair-rite", "temperatureFactor": {"a": 1.1}})");
  EXPECT_FALSE(TemperatureFactor(fairRite, 100).has_value()) << "one number, no function of T";
  EXPECT_FALSE(BiasPercent(fairRite, 10).has_value());
}

TEST(MasModels, GivesTheLossOfEachMethodInMilliwattsPerCubicCentimetre) {
  // The first range has no ct coefficients, so its loss does not change with temperature. The
  // second is multiplied by ct0 - ct1 T + ct2 T^2, which is 1 at 100 deg C and 2 at 0, hence 0.2
  // and 0.4. Dividing W/m^3 by 1000 gives mW/cm^3.
  const Json steinmetz = Parse(R"({"method": "steinmetz", "ranges": [
      {"minimumFrequency": 1, "maximumFrequency": 100000, "k": 2, "alpha": 1, "beta": 2},
      {"minimumFrequency": 100000, "maximumFrequency": 500000, "k": 1, "alpha": 1, "beta": 3,
       "ct0": 2, "ct1": 0.02, "ct2": 0.0001}]})");
  // 2 x 1e4 x 0.1^2 = 200 W/m^3; 1 x 2e5 x 0.1^3 x (2 - 2 + 1) = 200 W/m^3.
  EXPECT_DOUBLE_EQ(*LossDensity(steinmetz, 1e4, 0.1, 100), 0.2);
  EXPECT_NEAR(*LossDensity(steinmetz, 2e5, 0.1, 100), 0.2, 1e-12);
  EXPECT_NEAR(*LossDensity(steinmetz, 2e5, 0.1, 0), 0.4, 1e-12);
  EXPECT_FALSE(LossDensity(steinmetz, 1e6, 0.1, 100).has_value()) << "outside every range";
  const Json magnetics = Parse(R"({"method": "magnetics", "a": 3, "b": 2, "c": 1})");
  // 3 x 0.1^2 x 1 with the frequency in kHz. Because c is 1, hertz and W/m^3 lead to the same
  // number, so this case does not tell the two units apart.
  EXPECT_DOUBLE_EQ(*LossDensity(magnetics, 1000, 0.1, 25), 0.03);
  const Json micrometals = Parse(R"({"method": "micrometals", "a": 1, "b": 0, "c": 0, "d": 1})");
  // f / (1 / B^3) + f^2 B^2 at 10 Hz and 1 T: 10 + 100 W/m^3.
  EXPECT_DOUBLE_EQ(*LossDensity(micrometals, 10, 1, 25), 0.11);
  EXPECT_FALSE(LossDensity(Parse(R"({"method": "roshen"})"), 1e5, 0.1, 25).has_value());
}

TEST(MasCurves, ChoosesAxesWithRoundFifthsAndTheLossFrequencies) {
  const struct {
    double lo, hi, from, to;
  } axes[] = {{-60, 220, -60, 240}, {0, 4893, 0, 5000}, {25, 100, 20, 120}, {0, 3, 0, 3}, {-55, 300, -80, 320}};
  for (const auto& a : axes) {
    // An axis has five equal steps of a round size, and its start is moved down to a multiple of
    // the step. For 25..100 a fifth is 15, rounded up to 20, so the axis runs from 20 to 120. For
    // 0..3 the step of 0.6 already fits.
    const auto [from, to] = LinearAxis(a.lo, a.hi);
    EXPECT_DOUBLE_EQ(from, a.from) << a.lo << ".." << a.hi;
    EXPECT_DOUBLE_EQ(to, a.to) << a.lo << ".." << a.hi;
  }
  using Range = std::optional<std::pair<double, double>>;
  EXPECT_EQ(LossFrequencies(Range({1, 1e7})), (std::vector<double>{25e3, 100e3, 500e3}));
  // 500 kHz lies outside this range, so the last curve is at 200 kHz, its upper end. The next two
  // ranges hold none of the usual three frequencies, yet still get at least one curve.
  EXPECT_EQ(LossFrequencies(Range({1, 2e5})), (std::vector<double>{25e3, 100e3, 200e3}));
  EXPECT_EQ(LossFrequencies(Range({3e6, 1e7})), (std::vector<double>{5e6, 10e6}));
  EXPECT_EQ(LossFrequencies(Range({2.5e6, 3.5e6})), (std::vector<double>{2.5e6}));
  EXPECT_EQ(LossFrequencies(std::nullopt), (std::vector<double>{25e3, 100e3, 500e3}));
}

TEST(MasGaps, PutsTheCentreGapsInSeriesWithTheOuterColumnsSideBySide) {
  // For three columns the two outer gaps come last in the list and what precedes them is in the
  // centre leg, so five gaps split into three and two.
  EXPECT_EQ(SplitGaps({0.5, 0.005, 0.005}, 3).centre, (std::vector<double>{0.5}));
  EXPECT_EQ(SplitGaps({0.5, 0.005, 0.005}, 3).outer, (std::vector<double>{0.005, 0.005}));
  EXPECT_EQ(SplitGaps({0.6, 0.6, 0.6, 0.01, 0.01}, 3).centre, (std::vector<double>{0.6, 0.6, 0.6}));
  EXPECT_EQ(SplitGaps({0.5}, 3).outer, (std::vector<double>{}));
  // In a two-column core the flux passes one leg after the other, so both gaps add up in series
  // and none counts as outer.
  EXPECT_EQ(SplitGaps({0.5, 0.5}, 2).centre, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(ColumnsOf("t"), 1);
  EXPECT_EQ(ColumnsOf("u"), 2);
  EXPECT_EQ(ColumnsOf("etd"), 3);
  const double mu0 = 4e-7 * 3.14159265358979;
  // Ungapped: mu0 mui Ae / le (Ae 100 mm^2, le 50 mm, mui 2000).
  EXPECT_NEAR(InductanceFactor(2000, 50, 100, {}), mu0 * 2000 * 100e-6 / 50e-3, 1e-12);
  // A 1 mm centre gap in a 10 x 10 mm leg spreads to 11 x 11: 1 / 1.21 mm,
  // and the outer columns' two 0.1 mm gaps count as one.
  const double path = 50.0 / 2000 + 1 / 1.21 + 0.1 / (1.01 * 1.01);
  // The path is in mm: 0.025 for the ferrite, 0.826 for the centre gap and 0.098 for the outer
  // pair, 0.949 in all. That gives about 132 nH against about 5027 nH ungapped. Both outer gaps
  // count once because the flux divides between them.
  EXPECT_NEAR(InductanceFactor(2000, 50, 100, {{1}, {0.1, 0.1}}), mu0 * 100e-6 / (path * 1e-3), 1e-12);
  // le / mui would divide by zero, so a zero permeability has to be caught before the formula.
  EXPECT_EQ(InductanceFactor(0, 50, 100, {}), 0) << "without a permeability none";
}

}  // namespace
}  // namespace tools::mas
