// The printed and filed formats of cores and materials, byte for byte where
// the layout matters, and the error path of a sink that fills up.
#include "output/Formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutputTestSupport.h"

namespace {

using output::CoreForOutput;
using output::MaterialForOutput;
using output::StringSink;
using output_test::CsvFields;
using output_test::FailingSink;
using output_test::Lines;

CoreForOutput SampleCore() {
  CoreForOutput c;
  c.partNumber = "E42/21/15";
  c.notes = "power transformers";
  c.vendorName = "Ferroxcube";
  c.typeName = "Ferrite";
  c.materialName = "3C90";
  c.formName = "E";
  c.core.pathLength = 970;       // 9.70 cm
  c.core.effectiveArea = 1780;   // 1.780 cm^2
  c.core.minimumArea = 1730;
  c.core.effectiveVolume = 1730; // 17.30 cm^3
  c.core.weight = 8800;          // 88 g
  c.core.figureNumber = 12;
  c.core.inductanceFactor = 4.2e-6f;
  c.dims.dim = {-4200, 21200, 15200, 14800, 29500, 12200, 0, 0};
  c.dims.tolPlus = {10, 5, 0, 0, 0, 0, 0, 0};
  c.dims.tolMinus = {10, 5, 0, 0, 0, 0, 0, 0};
  return c;
}

std::vector<std::string> Detail(const CoreForOutput& c) {
  StringSink sink;
  EXPECT_TRUE(output::CoreDetailEntry(sink, c));
  return Lines(sink.Bytes());
}

TEST(CoreDetailEntry, TheLettersStandInColumns28And52WithOrWithoutAMinimumArea) {
  for (int minimum : {1730, 0}) {
    CoreForOutput c = SampleCore();
    c.core.minimumArea = static_cast<int16_t>(minimum);
    const std::vector<std::string> lines = Detail(c);
    ASSERT_EQ(lines.size(), 10u) << minimum;
    for (size_t i = 5; i <= 8; ++i) {
      ASSERT_GE(lines[i].size(), 52u) << i;
      EXPECT_EQ(lines[i][27], "ABCD"[i - 5]) << "line " << i << " min " << minimum;
      EXPECT_EQ(lines[i][51], "EFGH"[i - 5]) << "line " << i << " min " << minimum;
    }
    if (minimum == 0) EXPECT_EQ(lines[6].substr(0, 27), std::string(27, ' '));
    else EXPECT_EQ(lines[6].substr(0, 27), "Area    1.730   cm^2 mn    ");
  }
}

TEST(CoreDetailEntry, EveryLineAsLaidOut) {
  CoreForOutput c = SampleCore();
  c.core.bobbinNumber = 3;
  const std::vector<std::string> lines = Detail(c);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Mfg  Ferroxcube            pn  E42/21/15");
  EXPECT_EQ(lines[2], "Ferrite, 3C90              Form E        Figure 12        Bobbin 3");
  EXPECT_EQ(lines[3], "Notes: power transformers");
  EXPECT_EQ(lines[4], "Lm      9.70    cm       Dimension(mm)  Tol(%)   Dimension(mm)  Tol(%)");
  EXPECT_EQ(lines[5], "Ae      1.780   cm^2       A  42.00  +1.0  -1.0    E  29.50            ");
  EXPECT_EQ(lines[7], "Ve     17.30    cm^3       C  15.20                G                   ");
  EXPECT_EQ(lines[8], "Wt     88.00    grams      D  14.80                H                   ");
  EXPECT_EQ(lines[9], "Al  4.200E-06   H / N^2");
}

TEST(CoreDetailEntry, ANegativeStoredWeightCountsTenthsOfAGram) {
  CoreForOutput c = SampleCore();
  c.core.weight = -12345;
  const std::vector<std::string> lines = Detail(c);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[8].substr(0, 29), "Wt    1234.5    grams      D ");
}

TEST(CoreDetailEntry, ADimensionThatIsBothMaximumAndMinimumPrintsOnlyItsLetter) {
  CoreForOutput c = SampleCore();
  c.dims.tolPlus[0] = 255;
  c.dims.tolMinus[0] = 255;
  const std::vector<std::string> lines = Detail(c);
  EXPECT_EQ(lines[5].substr(27, 20), "A" + std::string(19, ' '));
}

TEST(CoreDetailEntry, NotesLongerThan72CharactersGoOnASecondLineAfterSevenBlanks) {
  for (size_t length : {72u, 73u}) {
    CoreForOutput c = SampleCore();
    c.notes = std::string(71, 'n') + "xy";
    c.notes.resize(length);
    const std::vector<std::string> lines = Detail(c);
    if (length == 72) {
      ASSERT_EQ(lines.size(), 10u);
      EXPECT_EQ(lines[3], "Notes: " + c.notes);
    } else {
      ASSERT_EQ(lines.size(), 11u);
      EXPECT_EQ(lines[3], "Notes: " + c.notes.substr(0, 72));
      EXPECT_EQ(lines[4], "       y");
    }
  }
}

TEST(CoreDetailEntry, AnAlBelowTenPicohenryIsLeftOut) {
  CoreForOutput c = SampleCore();
  c.core.inductanceFactor = 0.9e-11f;
  EXPECT_EQ(Detail(c)[9], std::string(9, ' '));
}

TEST(CoreBrowse, TheHeaderAndTheTwoLinesOfAnEntry) {
  StringSink sink;
  ASSERT_TRUE(output::CoreBrowseHeader(sink));
  ASSERT_TRUE(output::CoreBrowseEntry(sink, SampleCore()));
  const std::vector<std::string> lines = Lines(sink.Bytes());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "Vendor         Ae-cm^2 min-Ae  Lm-cm     H/N^2 form Material      Wt   dim A  dim B  dim C  "
            "dim D  dim E  dim F  dim G  dim H  Fig");
  EXPECT_EQ(lines[1], std::string(130, '='));
  EXPECT_EQ(lines[2], "E42/21/15");
  EXPECT_EQ(lines[3],
            "Ferroxcube      1.780   1.730   9.700 4.200E-06 E   Ferr 3C90   88.00  42.00  21.20  15.20  "
            "14.80  29.50  12.20                12");
}

TEST(CoreBrowse, TheWeightTakesTheMaskOfItsSize) {
  const struct {
    int stored;
    std::string text;
  } cases[] = {{-12345, "1234.5 "}, {8800, " 88.00 "}, {1, "       "}, {0, "       "}, {2, "  0.02 "}};
  for (const auto& k : cases) {
    CoreForOutput c = SampleCore();
    c.core.weight = static_cast<int16_t>(k.stored);
    StringSink sink;
    output::CoreBrowseEntry(sink, c);
    EXPECT_EQ(Lines(sink.Bytes())[1].substr(63, 7), k.text) << k.stored;
  }
}

TEST(CoreCsvLine, APartNumberWithACommaAndAQuoteReadsBackAsOneField) {
  CoreForOutput c = SampleCore();
  c.partNumber = "P 14/8 \"A\", gapped";
  c.core.figureNumber = 0x0105;  // only the low byte is written
  StringSink sink;
  ASSERT_TRUE(output::CoreCsvLine(sink, c));
  const std::vector<std::string> lines = Lines(sink.Bytes());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(sink.Bytes().substr(sink.Bytes().size() - 2), "\r\n");
  EXPECT_EQ(lines[0].substr(0, 23), "\"P 14/8 \"\"A\"\", gapped\",");
  const std::vector<std::string> fields = CsvFields(lines[0]);
  ASSERT_EQ(fields.size(), 19u);
  const std::vector<std::string> want{"P 14/8 \"A\", gapped", "Ferroxcube", "Ferrite", "3C90", "E", "5", "1.78",
                                      "1.73", "9.7", ".0000042", "88", "42", "21.2", "15.2", "14.8", "29.5",
                                      "12.2", "0", "0"};
  EXPECT_EQ(fields, want);
}

TEST(CsvNumber, TheShortestPlainFormWithoutTheLeadingBlank) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{0, "0"}, {0.15, ".15"}, {-2, "-2"}, {1234567, "1234567"}, {1e7, "1E+07"}, {12.5f, "12.5"}};
  for (const auto& k : cases) EXPECT_EQ(output::CsvNumber(k.v), k.text) << k.v;
  EXPECT_EQ(output::CsvText("a\"b"), "\"a\"\"b\"");
}

// The integer path of the stored values writes what the general number text
// writes for the single-precision quotient, for every 16-bit value at every
// scale the records use (whole, tenths, hundredths, thousandths), and for
// the dimension and weight scales chosen by the stored sign.
TEST(ScaledNumber, EveryStoredValueAtEveryScaleIsTheGeneralNumberTextByteForByte) {
  const float divisors[] = {1.0f, 10.0f, 100.0f, 1000.0f};
  int mismatches = 0;
  for (int32_t v = -32768; v <= 32767; ++v) {
    for (int d = 0; d < 4; ++d) {
      std::string scaled;
      output::AppendScaledNumber(scaled, v, d);
      const std::string general =
          output::CsvNumber(static_cast<double>(static_cast<float>(v) / divisors[static_cast<size_t>(d)]));
      if (scaled != general && ++mismatches <= 5) ADD_FAILURE() << v << " / 10^" << d << ": " << scaled << " vs " << general;
    }
    const auto stored = static_cast<int16_t>(v);
    std::string mm, grams;
    output::AppendDimensionMm(mm, stored);
    output::AppendWeightGrams(grams, stored);
    if (mm != output::CsvNumber(db::DimensionMm(stored)) && ++mismatches <= 5) ADD_FAILURE() << "mm " << v << ": " << mm;
    if (grams != output::CsvNumber(db::WeightGrams(stored)) && ++mismatches <= 5)
      ADD_FAILURE() << "grams " << v << ": " << grams;
  }
  EXPECT_EQ(mismatches, 0);
  // The texts themselves, at the edges of the scales.
  const struct {
    int32_t v;
    int d;
    const char* text;
  } cases[] = {{0, 3, "0"}, {1, 3, ".001"}, {-1, 2, "-.01"}, {1780, 3, "1.78"}, {32767, 3, "32.767"},
               {-32768, 0, "-32768"}, {10, 1, "1"}, {-1200, 2, "-12"}, {105, 2, "1.05"}};
  for (const auto& k : cases) {
    std::string text;
    output::AppendScaledNumber(text, k.v, k.d);
    EXPECT_EQ(text, k.text) << k.v << " / 10^" << k.d;
  }
}

// The line built on the integer path is the line of the general path: the
// same fields written one by one with CsvNumber.
TEST(CoreCsvLine, TheIntegerPathGivesTheGeneralPathsLine) {
  CoreForOutput c = SampleCore();
  for (const int16_t weight : {int16_t{8800}, int16_t{-12345}, int16_t{0}, int16_t{1}}) {
    c.core.weight = weight;
    c.core.effectiveArea = static_cast<int16_t>(weight / 3);
    c.core.pathLength = static_cast<int16_t>(-weight / 7);
    std::string want = output::CsvText(c.partNumber) + "," + output::CsvText(c.vendorName) + "," +
                       output::CsvText(c.typeName) + "," + output::CsvText(c.materialName) + "," +
                       output::CsvText(c.formName);
    const db::CoreRecord& r = c.core;
    for (double v : {static_cast<double>(r.figureNumber & 0xFF), static_cast<double>(r.effectiveArea / 1000.0f),
                     static_cast<double>(r.minimumArea / 1000.0f), static_cast<double>(r.pathLength / 100.0f),
                     static_cast<double>(r.inductanceFactor), static_cast<double>(db::WeightGrams(r.weight))})
      want += "," + output::CsvNumber(v);
    for (int16_t stored : c.dims.dim) want += "," + output::CsvNumber(db::DimensionMm(stored));
    StringSink sink;
    ASSERT_TRUE(output::CoreCsvLine(sink, c));
    EXPECT_EQ(sink.Bytes(), want + "\r\n") << weight;
  }
}

MaterialForOutput SampleMaterial() {
  MaterialForOutput m;
  m.vendorName = "Ferroxcube";
  m.typeName = "Ferrite";
  m.materialName = "3C90";
  db::MaterialRecord& r = m.material;
  r.initialPermeability = 2300;
  r.initialPermeabilityFreq = 10000;
  r.maximumPermeability = 5500;
  r.saturationFluxDensity = 4700;
  r.saturationFieldStrength = 10;
  r.residualFluxDensity = 1500;
  r.coerciveForce = 0.15f;
  r.relativeLossFactor = 1.5f;
  r.lossFactorFreq = 100000;
  r.lossFactorTemp = 25;
  r.disaccommodationFactor = 3;
  r.volumeResistivity = 500;
  r.specificGravity = 4.8f;
  r.curieTemperature = 220;
  r.frequencyMin = 1000;
  r.frequencyMax = 200000;
  return m;
}

TEST(MaterialBrowse, TheHeaderAndAnEntry) {
  StringSink sink;
  ASSERT_TRUE(output::MaterialBrowseHeader(sink));
  ASSERT_TRUE(output::MaterialBrowseEntry(sink, SampleMaterial()));
  const std::vector<std::string> lines = Lines(sink.Bytes());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "In.Perm  Mx.Perm  Bsat @  H   B-res     Hc    Loss @  Freq     DF    Resis.    S.G.  Curie     "
            "min Freq max");
  EXPECT_EQ(lines[2], "Ferroxcube  Ferri 3C90 ");
  EXPECT_EQ(lines[3],
            "  2300    5500    4700   10    1500    0.15    1.5  1.0E+05    3.0  5.00E+02   4.80   220    "
            "1.0 kHz  200 kHz");
}

TEST(MaterialBrowse, ValuesNotGivenLeaveBlanksOfTheirWidth) {
  MaterialForOutput m = SampleMaterial();
  db::MaterialRecord& r = m.material;
  r.maximumPermeability = 0;
  r.saturationFieldStrength = 0;
  r.residualFluxDensity = 0;
  r.coerciveForce = 0;
  r.relativeLossFactor = 0.01f;
  r.lossFactorFreq = 0;
  r.disaccommodationFactor = 0;
  r.volumeResistivity = 0;
  r.specificGravity = 0;
  r.frequencyMin = 1;
  r.frequencyMax = 0;
  StringSink sink;
  output::MaterialBrowseEntry(sink, m);
  EXPECT_EQ(Lines(sink.Bytes())[1],
            "  2300            4700                                                                220    "
            "                ");
  r.relativeLossFactor = 1234;
  StringSink big;
  output::MaterialBrowseEntry(big, m);
  EXPECT_EQ(Lines(big.Bytes())[1].substr(45, 5), " 1234");
}

// The printed browse shows values as the screens do: a frequency the
// frequency mask cannot show, and a value too wide for its column, fill the
// column with "*" instead of running into the next one; a frequency up to
// 1 Hz is not given there.
TEST(MaterialBrowse, ValuesTooWideForTheirColumnsShowStarsInTheirWidth) {
  MaterialForOutput m = SampleMaterial();
  db::MaterialRecord& r = m.material;
  r.coerciveForce = 1234.5f;    // "###.##"
  r.curieTemperature = 12345;   // "###"
  r.frequencyMin = 1.0f;        // not above 1 Hz: blanks
  r.frequencyMax = 2e10f;       // 20,000 MHz
  StringSink sink;
  output::MaterialBrowseEntry(sink, m);
  const std::string line = Lines(sink.Bytes())[1];
  StringSink plain;
  output::MaterialBrowseEntry(plain, SampleMaterial());
  const std::string before = Lines(plain.Bytes())[1];
  ASSERT_EQ(line.size(), before.size());  // every column where it was
  EXPECT_NE(line.find("******"), std::string::npos) << line;
  EXPECT_EQ(line.find('%'), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 16), std::string(7, ' ') + "  ****MHz");
}

TEST(MaterialDetailEntry, ConditionalPartsAppearOnlyWithTheirValues) {
  StringSink full;
  ASSERT_TRUE(output::MaterialDetailEntry(full, SampleMaterial()));
  const std::vector<std::string> want{
      "",
      "Ferroxcube , Ferrite, material 3C90",
      "Initial permeability     2300  @1.000E+04  Hz",
      "Maximum permeability     5500",
      "Saturation Flux Dens     4700  Gauss  @  10  Oersteds",
      "Residual Flux density    1500  Gauss",
      "Coercive Force           0.15  Oersteds max",
      "Relative loss factor      1.5  times 1E-6  @ 1.000E+05 Hz  @  25  deg-C",
      "Disaccommodation factor    3.0  times 1E-6",
      "Hysteresis material",
      "    constant",
      "Volume Resistivity   5.0E+02 Ohm-cm",
      "Specific Gravity        4.80",
      "Curie temp               220 deg-C min",
      "Effective Frequency Range    1.0 kHz TO 200 kHz",
  };
  EXPECT_EQ(Lines(full.Bytes()), want);

  MaterialForOutput bare;
  bare.vendorName = "V";
  bare.typeName = "T";
  bare.materialName = "M";
  StringSink empty;
  output::MaterialDetailEntry(empty, bare);
  const std::vector<std::string> lines = Lines(empty.Bytes());
  ASSERT_EQ(lines.size(), want.size());
  EXPECT_EQ(lines[2], "Initial permeability        0");
  EXPECT_EQ(lines[3], "Maximum permeability");
  EXPECT_EQ(lines[6], "Coercive Force");
  EXPECT_EQ(lines[7], "Relative loss factor");
  EXPECT_EQ(lines[14], "Effective Frequency Range            TO        ");
}

TEST(MaterialCsvLine, SixteenFieldsTheNamesQuoted) {
  StringSink sink;
  ASSERT_TRUE(output::MaterialCsvLine(sink, SampleMaterial()));
  const std::vector<std::string> lines = Lines(sink.Bytes());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "\"Ferroxcube\",\"Ferrite\",\"3C90\",2300,5500,4700,10,1500,.15,1.5,3,500,4.8,220,1000,200000");
  EXPECT_EQ(CsvFields(lines[0]).size(), 16u);
}

TEST(Formats, AFullSinkMakesEveryFormatAnswerFalse) {
  const CoreForOutput c = SampleCore();
  const MaterialForOutput m = SampleMaterial();
  using Format = std::function<bool(output::Sink&)>;
  const std::vector<std::pair<const char*, Format>> formats{
      {"core browse header", [](output::Sink& s) { return output::CoreBrowseHeader(s); }},
      {"core browse entry", [&](output::Sink& s) { return output::CoreBrowseEntry(s, c); }},
      {"core detail", [&](output::Sink& s) { return output::CoreDetailEntry(s, c); }},
      {"core csv", [&](output::Sink& s) { return output::CoreCsvLine(s, c); }},
      {"material browse header", [](output::Sink& s) { return output::MaterialBrowseHeader(s); }},
      {"material browse entry", [&](output::Sink& s) { return output::MaterialBrowseEntry(s, m); }},
      {"material detail", [&](output::Sink& s) { return output::MaterialDetailEntry(s, m); }},
      {"material csv", [&](output::Sink& s) { return output::MaterialCsvLine(s, m); }},
  };
  for (const auto& [name, format] : formats) {
    FailingSink full(5);
    EXPECT_FALSE(format(full)) << name;
    EXPECT_TRUE(full.Failed()) << name;
    EXPECT_EQ(full.Error(), "No space left on device") << name;
    EXPECT_FALSE(full.Write("more")) << name;  // a failed sink stays failed
    EXPECT_EQ(full.Bytes().size(), 5u) << name;
  }
}

}  // namespace
