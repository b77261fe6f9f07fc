// codes.db: the tables written and read back, every kind of damage refused
// with what is wrong, the database's tables loaded in place of the built-in
// ones, and the writer writing the file or removing a stale one.
#include "db/CodeFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/Database.h"
#include "support/FixtureDb.h"

namespace db {
namespace {

using testsupport::FixtureDb;

CodeTables BuiltIn() {
  CodeTables t;
  LoadCodeTables(t);
  return t;
}

// The built-in tables with one long list (89 names, no trailing blank) and a
// few names changed, so that nothing of the built-in tables can pass for the
// file's.
CodeTables Edited() {
  CodeTables t = BuiltIn();
  std::string names;
  for (int k = 1; k <= 89; ++k) {
    if (k > 1) names += ' ';
    names += '-';
    names += std::to_string(k);
  }
  t.vendorMaterialNames[10][2] = names;
  t.vendorNames[10] = "Micrometals";
  t.formNames[24] = "Pot Half";
  t.typeNames[6] = "Tape Wound \xE6";  // CP437 mu
  t.vendorMaterialNames[0][0] = "";
  return t;
}

void ExpectSameTables(const CodeTables& a, const CodeTables& b) {
  EXPECT_EQ(a.formNames, b.formNames);
  EXPECT_EQ(a.typeNames, b.typeNames);
  EXPECT_EQ(a.vendorNames, b.vendorNames);
  EXPECT_EQ(a.vendorMaterialNames, b.vendorMaterialNames);
}

TEST(CodeFile, ReadsBackWhatItWrote) {
  for (const CodeTables& t : {BuiltIn(), Edited()}) {
    const std::vector<uint8_t> bytes = EncodeCodeFile(t);
    CodeTables read;
    ASSERT_EQ(DecodeCodeFile(bytes, read), "");
    ExpectSameTables(read, t);
  }
}

TEST(CodeFile, LaysOutHeaderTextsInLoadOrderAndChecksum) {
  CodeTables t = BuiltIn();
  const std::vector<uint8_t> bytes = EncodeCodeFile(t);
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "CVCT");
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 10)),
            (std::vector<uint8_t>{1, 0, 25, 7, 19, 0}));
  // The first text is form 0 ("Bobbin", 6 bytes), then form 1 ("CC/UU").
  EXPECT_EQ(bytes[10], 6);
  EXPECT_EQ(bytes[11], 0);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 18), "Bobbin");
  EXPECT_EQ(bytes[18], 5);
  // Header, 25 + 7 + 19 x 8 length fields, the texts, the checksum.
  size_t texts = 0;
  for (const auto& s : t.formNames) texts += s.size();
  for (const auto& s : t.typeNames) texts += s.size();
  for (int v = 0; v < kVendorCount; ++v) {
    texts += t.vendorNames[v].size();
    for (const auto& s : t.vendorMaterialNames[v]) texts += s.size();
  }
  EXPECT_EQ(bytes.size(), 10 + 2 * (25 + 7 + 19 * 8) + texts + 4);
  // A 16-bit length: the 89-name list is longer than 255 bytes.
  const std::vector<uint8_t> edited = EncodeCodeFile(Edited());
  CodeTables read;
  EXPECT_EQ(DecodeCodeFile(edited, read), "");
  EXPECT_GT(read.vendorMaterialNames[10][2].size(), 255u);
}

TEST(CodeFile, RefusesEveryKindOfDamageSayingWhatIsWrong) {
  const std::vector<uint8_t> good = EncodeCodeFile(Edited());
  using Bytes = std::vector<uint8_t>;
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* says;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "too short for its header"},
      {"header only", [](Bytes& b) { b.resize(12); }, "too short"},
      {"another mark", [](Bytes& b) { b[0] = 'X'; }, "mark CVCT"},
      {"version 2", [](Bytes& b) { b[4] = 2; }, "version 2"},
      {"24 forms", [](Bytes& b) { b[6] = 24; }, "24 form names, not 25"},
      {"8 types", [](Bytes& b) { b[7] = 8; }, "8 type names, not 7"},
      {"20 vendors", [](Bytes& b) { b[8] = 20; }, "20 vendors, not 19"},
      {"cut inside the long list", [](Bytes& b) { b.resize(b.size() / 2); },
       "ends inside the material names of vendor 10, type 2"},
      // Cut short, the file's last four bytes are taken for the checksum.
      {"cut by one byte", [](Bytes& b) { b.pop_back(); }, "ends before the material names of vendor 18, type 6"},
      {"a length too long", [](Bytes& b) { b[10] = 0xFF; b[11] = 0xFF; }, "ends inside form name 0"},
      {"a byte too many", [](Bytes& b) { b.insert(b.end() - 4, 'x'); }, "1 bytes stand between"},
      {"a name changed", [](Bytes& b) { b[12] ^= 0x20; }, "checksum"},
      {"the checksum changed", [](Bytes& b) { b.back() ^= 1; }, "checksum"},
  };
  for (const auto& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    CodeTables read;
    const std::string problem = DecodeCodeFile(bytes, read);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(LoadDatabaseCodeTables, TakesCodesDbWhenThereAndTheBuiltInTablesWithout) {
  FixtureDb fx;
  fx.Write();
  Database d;
  d.dir = fx.Dir();
  d.codes.vendorNames[0] = "left over";
  EXPECT_EQ(LoadDatabaseCodeTables(d), "");
  ExpectSameTables(d.codes, BuiltIn());

  fx.contents.codeTables = Edited();
  fx.Write();
  EXPECT_EQ(LoadDatabaseCodeTables(d), "");
  ExpectSameTables(d.codes, Edited());
  EXPECT_EQ(d.codes.MaterialName(10, 2, 88), "-89");

  // The name is matched without regard to case, like the other files'.
  std::filesystem::rename(fx.Path(kCodes), fx.Path("CODES.DB"));
  EXPECT_EQ(LoadDatabaseCodeTables(d), "");
  EXPECT_EQ(d.codes.VendorName(10), "Micrometals");
}

TEST(LoadDatabaseCodeTables, AnswersWhatIsWrongWithADamagedFileAndKeepsTheBuiltInTables) {
  FixtureDb fx;
  fx.contents.codeTables = Edited();
  fx.Write();
  std::vector<uint8_t> bytes = fx.ReadRaw(kCodes);
  bytes[20] ^= 1;
  fx.WriteRaw(kCodes, bytes);
  Database d;
  d.dir = fx.Dir();
  EXPECT_EQ(LoadDatabaseCodeTables(d), "its checksum does not match its contents");
  ExpectSameTables(d.codes, BuiltIn());

  std::filesystem::remove(fx.Path(kCodes));
  std::filesystem::create_directory(fx.Path(kCodes));  // not a file: as if there were none
  EXPECT_EQ(LoadDatabaseCodeTables(d), "");
}

TEST(WriteDatabase, WritesCodesDbWithTablesAndRemovesAStaleOneWithout) {
  FixtureDb fx;
  fx.contents.codeTables = Edited();
  fx.Write();
  EXPECT_EQ(fx.ReadRaw(kCodes), EncodeCodeFile(Edited()));
  fx.contents.codeTables.reset();
  fx.Write();
  EXPECT_FALSE(std::filesystem::exists(fx.Path(kCodes)));
  // Also one whose name differs in case, which the program would open.
  fx.WriteRaw("Codes.DB", std::string("CVCT"));
  fx.Write();
  EXPECT_FALSE(std::filesystem::exists(fx.Path("Codes.DB")));
}

TEST(WriteDatabase, RefusesATableTextLongerThanTheFileHolds) {
  FixtureDb fx;
  CodeTables t = BuiltIn();
  t.vendorMaterialNames[3][1] = std::string(kMaxCodeText + 1, 'A');
  fx.contents.codeTables = t;
  const std::string error = WriteDatabase(fx.contents, fx.Dir());
  EXPECT_NE(error.find("The material names of vendor 3, type 1 is 65536 bytes long"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(fx.Path(kCore1)));  // nothing written
  t.vendorMaterialNames[3][1].pop_back();
  fx.contents.codeTables = t;
  EXPECT_EQ(WriteDatabase(fx.contents, fx.Dir()), "");
}

}  // namespace
}  // namespace db
