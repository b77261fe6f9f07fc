// corvane query on a database with code tables of its own: the list options
// take the names of its codes.db, the output shows them, and a damaged
// codes.db is refused as start-up refuses it.
#include "query/Query.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "db/CodeTables.h"
#include "output/Sink.h"
#include "support/FixtureDb.h"

namespace {

using testsupport::CoreBuilder;

struct Answer {
  int status = -1;
  std::string out, err;
};

Answer Query(const testsupport::FixtureDb& fx, std::vector<std::string> args) {
  args.insert(args.begin() + 1, {"--data", fx.Dir().string()});
  output::StringSink out;
  Answer a;
  a.status = query::RunQuery(args, out, a.err);
  a.out = out.Bytes();
  return a;
}

// Three cores: vendor 11 (built in "Phillips", material word 3 "3C8"), 14
// ("Siemens", word 8 "N27") and 15 ("TDK", word 0 "H5A"); forms 6, 11, 6.
// The database's tables rename vendor 11, its materials, form 6 and type 0.
void WriteFixture(testsupport::FixtureDb& fx, bool ownTables) {
  fx.AddCore(CoreBuilder("A").Material(11, 0, 3).Form(6).Ae(100));
  fx.AddCore(CoreBuilder("B").Material(14, 0, 8).Form(11).Ae(200));
  fx.AddCore(CoreBuilder("C").Material(15, 0, 0).Form(6).Ae(300));
  if (ownTables) {
    db::CodeTables t;
    db::LoadCodeTables(t);
    t.vendorNames[11] = "Ferroxcube";
    t.vendorMaterialNames[11][0] = "3C90 3C94 3C95 3c8x ";
    t.formNames[6] = "E";
    t.typeNames[0] = "MnZn";
    fx.contents.codeTables = t;
  }
  fx.Write();
}

TEST(QueryCodeTables, ListOptionsTakeTheNamesOfTheDatabasesTables) {
  testsupport::FixtureDb own, builtIn;
  WriteFixture(own, true);
  WriteFixture(builtIn, false);
  const struct {
    std::vector<std::string> args;
    std::string ownAnswer;      // --count, or the start of the error
    std::string builtInAnswer;  // the same query without codes.db
  } cases[] = {
      {{"cores", "--vendor", "ferroxcube"}, "1\n", "--vendor 'ferroxcube': no such name: ferroxcube"},
      {{"cores", "--vendor", "Phillips"}, "--vendor 'Phillips': no such name: Phillips", "1\n"},
      {{"cores", "--vendor", "Ferroxcube,TDK"}, "2\n", "--vendor 'Ferroxcube,TDK': no such name"},
      {{"cores", "--form", "E"}, "2\n", "--form 'E': no such name: E"},
      {{"cores", "--form", "EE"}, "--form 'EE': no such name: EE", "2\n"},
      {{"cores", "--type", "mnzn"}, "3\n", "--type 'mnzn': no such name"},
      // The list holds "3c8x" in lower case; typed names match it in any case.
      {{"cores", "--material", "3C8X"}, "1\n", "--material '3C8X': no material is named 3C8X"},
      {{"cores", "--material", "3C8"}, "--material '3C8': no material is named 3C8", "1\n"},
      {{"cores", "--material", "N27,3c8x"}, "2\n", "--material 'N27,3c8x': no material is named 3C8X"},
  };
  for (const auto& c : cases) {
    for (const bool withTables : {true, false}) {
      std::vector<std::string> args = c.args;
      args.push_back("--count");
      const Answer a = Query(withTables ? own : builtIn, args);
      const std::string& want = withTables ? c.ownAnswer : c.builtInAnswer;
      const std::string where = testing::PrintToString(c.args) + (withTables ? " with codes.db" : " without");
      if (want.back() == '\n') {
        EXPECT_EQ(a.status, 0) << where << ": " << a.err;
        EXPECT_EQ(a.out, want) << where;
      } else {
        EXPECT_EQ(a.status, 2) << where;
        EXPECT_EQ(a.err.rfind("corvane query: " + want, 0), 0u) << where << ": " << a.err;
        EXPECT_EQ(a.out, "") << where;
      }
    }
  }
}

TEST(QueryCodeTables, TheOutputNamesTheRecordsByTheDatabasesTables) {
  testsupport::FixtureDb fx;
  WriteFixture(fx, true);
  const Answer a = Query(fx, {"cores", "--pn", "A", "--format", "jsonl"});
  ASSERT_EQ(a.status, 0) << a.err;
  const nlohmann::json j = nlohmann::json::parse(a.out);
  EXPECT_EQ(j.at("vendor"), "Ferroxcube");
  EXPECT_EQ(j.at("material"), "3c8x");
  EXPECT_EQ(j.at("form"), "E");
  EXPECT_EQ(j.at("type"), "MnZn");
}

TEST(QueryCodeTables, ADamagedCodesDbIsRefused) {
  testsupport::FixtureDb fx;
  WriteFixture(fx, true);
  std::vector<uint8_t> bytes = fx.ReadRaw("codes.db");
  bytes[0] = 'X';
  fx.WriteRaw("codes.db", bytes);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"cores", "--pn", "A"}, std::vector<std::string>{"materials"}}) {
    const Answer a = Query(fx, args);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.err, "corvane query: --data '" + fx.Dir().string() +
                         "': codes.db is damaged: it does not start with the mark CVCT\n");
    EXPECT_EQ(a.out, "");
  }
}

}  // namespace
