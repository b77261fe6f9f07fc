// The built-in code tables and the word picker on their name lists.
#include "db/CodeTables.h"

#include <gtest/gtest.h>

namespace db {
namespace {

struct NthWordCase {
  int k;
  const char* list;
  const char* word;
};

void PrintTo(const NthWordCase& c, std::ostream* os) {
  *os << "word " << c.k << " of \"" << c.list << "\"";
}

class NthWordTable : public testing::TestWithParam<NthWordCase> {};

TEST_P(NthWordTable, PicksTheWord) {
  const NthWordCase& c = GetParam();
  EXPECT_EQ(NthWord(c.k, c.list), c.word) << "k=" << c.k << " list=\"" << c.list << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NthWordTable,
    testing::Values(
        NthWordCase{0, "A B C ", "A"}, NthWordCase{1, "A B C ", "B"},
        NthWordCase{2, "A B C ", "C"},
        // Past the last word: empty after a trailing blank, else the last word.
        NthWordCase{3, "A B C ", ""}, NthWordCase{5, "A B C ", ""},
        NthWordCase{5, "A B C", "C"}, NthWordCase{2, "A B C", "C"},
        NthWordCase{0, "ABC", "ABC"}, NthWordCase{4, "ABC", "ABC"},
        NthWordCase{0, "", ""}, NthWordCase{3, "", ""},
        // A doubled blank holds an empty word.
        NthWordCase{1, "A  B ", ""}, NthWordCase{2, "A  B ", "B"},
        // A negative number never reaches word 0.
        NthWordCase{-1, "A B C ", ""}, NthWordCase{-1, "A B C", "C"},
        NthWordCase{7, "8 18 26 33 40 52 1 2 3 6 7 10 12* 15 17 22* 28 0 ", "2"},
        NthWordCase{12, "8 18 26 33 40 52 1 2 3 6 7 10 12* 15 17 22* 28 0 ", "12*"},
        NthWordCase{17, "8 18 26 33 40 52 1 2 3 6 7 10 12* 15 17 22* 28 0 ", "0"}));

class CodeTablesTest : public testing::Test {
 protected:
  void SetUp() override { LoadCodeTables(t); }
  CodeTables t;
};

TEST_F(CodeTablesTest, NamesFormsTypesAndVendorsExactly) {
  EXPECT_EQ(t.FormName(0), "Bobbin");
  EXPECT_EQ(t.FormName(1), "CC/UU");
  EXPECT_EQ(t.FormName(11), "ETD");
  EXPECT_EQ(t.FormName(20), "Torroid");
  EXPECT_EQ(t.FormName(24), "Pot-Half");
  EXPECT_EQ(t.TypeName(0), "MnZn Ferrite");
  EXPECT_EQ(t.TypeName(3), "Moly-Permalloy");
  EXPECT_EQ(t.TypeName(6), "Tape-Wound");
  EXPECT_EQ(t.VendorName(0), "Allegheny-Ludnum");
  EXPECT_EQ(t.VendorName(4), "Ferrite Intl");
  EXPECT_EQ(t.VendorName(9), "Magnetic Metals");
  EXPECT_EQ(t.VendorName(11), "Phillips");
  EXPECT_EQ(t.VendorName(16), "Thomson CFS");
  EXPECT_EQ(t.VendorName(18), "Toshiba");
}

TEST_F(CodeTablesTest, ListsKeepTheirTrailingBlankOrLackOfIt) {
  EXPECT_EQ(t.MaterialNames(1, 4), "2605SC 2605S ");
  EXPECT_EQ(t.MaterialNames(11, 1), "4C4 ");
  EXPECT_EQ(t.MaterialNames(4, 0), "-05 -10 -15 ");
  EXPECT_EQ(t.MaterialNames(13, 2),
            "T V W N Y Z S U P M VH WH NH YH ZH SH UH PH MH 21 11 16 15 17 33 37 32 36 35");
  EXPECT_EQ(t.MaterialNames(17, 0),
            "801F 1801F 2001F 2002F 2101F 2300F 1000SFP 4000H 6000H 7000H 12001H 2500B 3100B "
            "5000B 2500B2 HBM");
  EXPECT_EQ(t.MaterialNames(15, 0),
            "H5A H5B H5B2 H5C2 H5D H5E HP3 HP4 HP5 H6A H6A3 H6B H6F H6H3 H6K H6Z H7A H7B H7C1 "
            "H7C2 H3T PC30 PC40 H1B H1D HF60 ");
}

TEST_F(CodeTablesTest, UnlistedVendorsAndTypesHaveNoNames) {
  for (int type = 0; type < kTypeCount; ++type) {
    for (int vendor : {0, 9, 12, 18}) EXPECT_EQ(t.MaterialNames(vendor, type), "");
  }
  for (int vendor = 0; vendor < kVendorCount; ++vendor) {
    EXPECT_EQ(t.MaterialNames(vendor, 5), "");
    EXPECT_EQ(t.MaterialNames(vendor, 6), "");
  }
  EXPECT_EQ(t.MaterialNames(1, 0), "");   // Allied Chemical makes only Met-Glass
  EXPECT_EQ(t.MaterialNames(10, 0), "");  // MicroMetals only powdered iron
  int nonEmpty = 0;
  for (const auto& row : t.vendorMaterialNames)
    for (const std::string& list : row) nonEmpty += list.empty() ? 0 : 1;
  EXPECT_EQ(nonEmpty, 29);
}

TEST_F(CodeTablesTest, MaterialNamePastTheEndFollowsTheList) {
  EXPECT_EQ(t.MaterialName(10, 2, 7), "2");
  EXPECT_EQ(t.MaterialName(11, 0, 3), "3C8");
  EXPECT_EQ(t.MaterialName(11, 0, 9), "");     // ends with a blank
  EXPECT_EQ(t.MaterialName(13, 2, 200), "35");  // no trailing blank
  EXPECT_EQ(t.MaterialName(17, 0, 15), "HBM");
  EXPECT_EQ(t.MaterialName(17, 0, 99), "HBM");
}

TEST_F(CodeTablesTest, CodesOutsideTheTablesNameNothing) {
  EXPECT_EQ(t.FormName(25), "");
  EXPECT_EQ(t.FormName(-1), "");
  EXPECT_EQ(t.FormName(255), "");
  EXPECT_EQ(t.TypeName(7), "");
  EXPECT_EQ(t.VendorName(19), "");
  EXPECT_EQ(t.VendorName(-1), "");
  EXPECT_EQ(t.MaterialNames(19, 0), "");
  EXPECT_EQ(t.MaterialNames(11, 7), "");
  EXPECT_EQ(t.MaterialName(255, 255, 0), "");
}

unsigned char UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

TEST(WordNumber, CountsWholeWordsAndFoldsThemWhenAsked) {
  const struct {
    const char* list;
    const char* name;
    std::optional<int> exact, folded;
  } cases[] = {
      {"8 18 26 52 2 ", "2", 4, 4},         // a whole word, not the tail of 52
      {"8 18 26 52 2 ", "", std::nullopt, std::nullopt},
      {"3C90 3c8x 3C8", "3C8X", std::nullopt, 1},
      {"3C90 3c8x 3C8", "3C8", 2, 2},        // the last word, without a trailing blank
      {"3C90 3c8x 3C8", "3c8x", 1, std::nullopt},  // the fold applies to the words only
      {"kool KOOL ", "KOOL", 1, 0},          // the first word that matches
      {"ab", "ABC", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordNumber(c.list, c.name), c.exact) << c.list << " / " << c.name;
    EXPECT_EQ(WordNumber(c.list, c.name, UpperAscii), c.folded) << c.list << " / " << c.name;
  }
}

}  // namespace
}  // namespace db
