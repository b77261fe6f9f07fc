// The database source parsers: the stored-unit conversions, database.txt
// and the line and number reading all sources share.
#include "tools/SourceParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/SourceText.h"

namespace tools {
namespace {

// ---------------------------------------------------------------- units

struct DimensionCase {
  const char* text;
  int16_t stored;  // 0: refused
};

TEST(DimensionToStored, KeepsThousandthsUpTo32767AndHundredthsAbove) {
  const DimensionCase cases[] = {
      {"32.767", 32767},  {"32.77", -3277},  {"32.7674", 32767}, {"32.7675", -3277},
      {"0.001", 1},       {"1.0005", 1001},  {"4", 4000},        {"40", -4000},
      {"327.67", -32767}, {"102.0", -10200}, {"327.68", 0},      {"0.0004", 0},
      {"0", 0},           {"-1", 0},         {"12,5", 0},        {"", 0},
  };
  for (const DimensionCase& c : cases) {
    int16_t stored = 12345;
    const std::string problem = DimensionToStored(c.text, stored);
    if (c.stored == 0) {
      EXPECT_FALSE(problem.empty()) << c.text;
      EXPECT_EQ(stored, 12345) << c.text << " must leave the field alone";
    } else {
      EXPECT_EQ(problem, "") << c.text;
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

TEST(WeightToStored, KeepsHundredthsUpTo32767AndTenthsAbove) {
  const DimensionCase cases[] = {
      {"327.67", 32767}, {"327.7", -3277},  {"327.674", 32767}, {"327.675", -3277},
      {"0.01", 1},       {"2.5", 250},      {"1234.5", -12345}, {"3276.7", -32767},
      {"3276.8", 0},     {"0.004", 0},      {"-3", 0},
  };
  for (const DimensionCase& c : cases) {
    int16_t stored = 0;
    const std::string problem = WeightToStored(c.text, stored);
    if (c.stored == 0) {
      EXPECT_FALSE(problem.empty()) << c.text;
    } else {
      EXPECT_EQ(problem, "") << c.text;
      EXPECT_EQ(stored, c.stored) << c.text;
    }
  }
}

TEST(ScaledToStored, RoundsToTheUnitAndRefusesWhatDoesNotFit) {
  int16_t stored = 0;
  EXPECT_EQ(ScaledToStored("9.7", 2, "cm", stored), "");
  EXPECT_EQ(stored, 970);
  EXPECT_EQ(ScaledToStored("0.0525", 3, "cm^2", stored), "");
  EXPECT_EQ(stored, 53);  // half away from zero
  EXPECT_EQ(ScaledToStored("327.67", 2, "cm", stored), "");
  EXPECT_EQ(stored, 32767);
  EXPECT_EQ(ScaledToStored("0", 2, "cm", stored), "");
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(ScaledToStored("327.675", 2, "cm", stored),
            "\"327.675\" cm is too large (at most 327.67 cm)");
  EXPECT_EQ(ScaledToStored("1e3", 3, "cm^2", stored),
            "\"1e3\" cm^2 is too large (at most 32.767 cm^2)");
}

TEST(ToleranceToStored, CountsTenthsOfAPercentBelow255) {
  uint8_t stored = 0;
  EXPECT_EQ(ToleranceToStored("2", stored), "");
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(ToleranceToStored("2.5%", stored), "");
  EXPECT_EQ(stored, 25);
  EXPECT_EQ(ToleranceToStored("25.4", stored), "");
  EXPECT_EQ(stored, 254);
  EXPECT_EQ(ToleranceToStored("25.5", stored), "\"25.5\" is not a tolerance in 0..25.4 %");
  EXPECT_FALSE(ToleranceToStored("-1", stored).empty());
}


// ---------------------------------------------------------------- database.txt

TEST(ParseDatabaseSource, TakesBothTrailerTexts) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseDatabaseSource("# header\ndbDateText  Sample 2026-12\ndbRevisionText Rev 1.1\n",
                                  "database.txt", contents, errors));
  EXPECT_EQ(contents.dbDateText, "Sample 2026-12");
  EXPECT_EQ(contents.dbRevisionText, "Rev 1.1");
}

TEST(ParseDatabaseSource, ReportsUnknownAndMissingTexts) {
  db::DatabaseContents contents;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseDatabaseSource("dbDateText Sample\ndbDate Sample\n", "database.txt", contents,
                                   errors));
  const std::vector<std::string> expected = {
      "database.txt:2: field dbDate: unknown field (known: dbDateText, dbRevisionText)",
      "database.txt:2: field dbRevisionText: missing",
  };
  EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------- source text

TEST(SplitSourceLines, DropsCommentsAndBlanksAndKeepsLineNumbers) {
  const auto lines = SplitSourceLines("\xEF\xBB\xBF# c\r\n\n  lm   9.7  \r\n\tnotes a # b\nend");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].key, "lm");
  EXPECT_EQ(lines[0].value, "9.7");
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].value, "a # b") << "a '#' after text is text";
  EXPECT_EQ(lines[2].key, "end");
  EXPECT_EQ(lines[2].value, "");
}

TEST(SingleText, ReadsBackAsTheSameSingle) {
  for (float v : {0.0f, 300000.0f, 4.8e-6f, 1.39e-7f, 0.18f, -50.0f, 1e9f, 3.4e38f, 1.0e-11f}) {
    const auto back = ParseSingle(SingleText(v));
    ASSERT_TRUE(back.has_value()) << SingleText(v);
    EXPECT_EQ(*back, v) << SingleText(v);
  }
  EXPECT_EQ(SingleText(300000.0f), "300000");
  EXPECT_EQ(SingleText(4.8e-6f), "4.8E-6");
}

// Control bytes, and control characters 0x80-0x9F in their UTF-8 form, come
// out as \xHH; every other byte, UTF-8 letters and code page 437 bytes
// alike, as it is.
TEST(ShownText, EscapesTheControlBytesAlone) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"E42/21/15", "E42/21/15"},
      {"\x1B]0;x\x07", "\\x1B]0;x\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1F \x7E\x7F", "\\x1F ~\\x7F"},
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},             // CSI in UTF-8
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\xC2\\x80\\xC2\\x9F\xC2\xA0"},  // the edges of 0x80-0x9F
      {"\xC2\xB5-1 \xE6", "\xC2\xB5-1 \xE6"},        // UTF-8 mu, code page 437 mu
      {"\xC2", "\xC2"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace tools
