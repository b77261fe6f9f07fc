// The query's records field by field: every field of a core in JSON Lines,
// null where the screens show nothing; sorting on any field; UTF-8 in the
// arguments and in the comma-delimited output; --match by part number;
// -h and --; and the note on an Al range above every stored Al.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "output/Sink.h"
#include "query/Query.h"

namespace {

using testsupport::CoreBuilder;
using testsupport::MaterialBuilder;
using Json = nlohmann::json;

// Core 1 has every value, its part number a code page 437 micro sign
// (0xE6); core 2 leaves out what can be left out; core 3 is in between.
struct Catalogue {
  testsupport::FixtureDb fx;
  Catalogue() {
    fx.AddCore(CoreBuilder("E\xE6-1")
                   .Material(11, 0, 3).Form(6).Figure(2).Lm(400).Ae(500).MinArea(480).Ve(300).Al(2e-6f)
                   .AlTolerance(25, 20).Bobbin(7).Weight(1000).Notes("gapped *G")
                   .Dim('A', 20000, 20, 15)     // +2 % -1.5 %
                   .Dim('B', 10000, 255, 15)    // a maximum, -1.5 %
                   .Dim('C', 5000, 0, 255)      // a minimum
                   .Dim('E', 7000, 255, 255));  // both: shown as nothing
    fx.AddCore(CoreBuilder("PLAIN-2").Material(11, 0, 3).Form(6).Lm(200).Ae(100).Ve(100).AlTolerance(0, 255)
                   .Dim('A', 10000));
    fx.AddCore(CoreBuilder("MID-3").Material(11, 0, 3).Form(6).Lm(300).Ae(300).Ve(200).Al(1e-6f).Notes("mid")
                   .Dim('A', 15000));
    fx.AddMaterial(MaterialBuilder(11, 0, 3).Mu(2700).Bsat(4400).Curie(200).Notes("power"));
    fx.Write();
  }
  struct Answer {
    int status = -1;
    std::string out, err;
  };
  Answer Run(std::vector<std::string> args) {
    if (!args.empty() && args[0] != "-h") args.insert(args.begin() + 1, {"--data", fx.Dir().string()});
    output::StringSink out;
    Answer a;
    a.status = query::RunQuery(args, out, a.err);
    a.out = out.Bytes();
    return a;
  }
  std::vector<Json> Objects(std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "jsonl"});
    std::vector<Json> objects;
    std::istringstream in(Run(args).out);
    for (std::string line; std::getline(in, line);) objects.push_back(Json::parse(line));
    return objects;
  }
  std::vector<int> Records(std::vector<std::string> args) {
    std::vector<int> records;
    for (const Json& j : Objects(std::move(args))) records.push_back(j.at("record"));
    return records;
  }
};

TEST(QueryFields, JsonLinesCarryEveryFieldAndNullWhereTheScreensShowNothing) {
  Catalogue c;
  const std::vector<Json> all = c.Objects({"cores"});
  ASSERT_EQ(all.size(), 3u);
  const Json& full = all[0];
  const Json& bare = all[1];
  const struct {
    const char* field;
    Json full, bare;
  } cases[] = {
      {"pn", "E\xC2\xB5-1", "PLAIN-2"},
      {"ve", 3, 1},
      {"min_area", 0.48, nullptr},
      {"al", 2e-6, nullptr},
      {"weight", 10, nullptr},
      {"notes", "gapped *G", nullptr},
      {"bobbin", 7, nullptr},
      {"al_tol_plus", 25, nullptr},
      {"al_tol_minus", -20, nullptr},
      {"al_minimum", false, true},
      {"a", 20, 10},
      {"a_tol_plus", 2, nullptr},
      {"a_tol_minus", -1.5, nullptr},
      {"a_limit", nullptr, nullptr},
      {"b", 10, nullptr},
      {"b_limit", "max", nullptr},
      {"b_tol_plus", nullptr, nullptr},
      {"b_tol_minus", -1.5, nullptr},
      {"c", 5, nullptr},
      {"c_limit", "min", nullptr},
      {"d", nullptr, nullptr},
      {"e", nullptr, nullptr},
      {"e_limit", nullptr, nullptr},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(full.at(k.field), k.full) << k.field;
    EXPECT_EQ(bare.at(k.field), k.bare) << k.field;
  }
  EXPECT_EQ(full.at("dimension_record"), 1);

  const std::vector<Json> materials = c.Objects({"materials"});
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0].at("notes"), "power");
  EXPECT_EQ(materials[0].at("mu_max"), nullptr);
  EXPECT_EQ(materials[0].at("curves"), Json::array());
}

// Any field sorts, ascending and null last; the sort screens' keys still
// sort as those screens do.
TEST(QueryFields, EveryFieldCanBeSortedOn) {
  Catalogue c;
  const struct {
    const char* keys;
    std::vector<int> records;
  } cases[] = {
      {"ve", {2, 3, 1}}, {"notes", {1, 3, 2}}, {"bobbin,ve", {1, 2, 3}}, {"al", {2, 3, 1}},
      {"a-tol-plus,pn", {1, 3, 2}}, {"record", {1, 2, 3}}, {"aw", {1, 2, 3}},
      // A screen key in capitals among fields is a field all the same.
      {"AW,ve", {2, 3, 1}}, {"Aw,bobbin", {1, 2, 3}},
  };
  for (const auto& k : cases) EXPECT_EQ(c.Records({"cores", "--sort", k.keys}), k.records) << k.keys;
  const Catalogue::Answer bad = c.Run({"cores", "--sort", "colour"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--sort 'colour'"), std::string::npos) << bad.err;
}

// Arguments are UTF-8 (the catalogue's micro sign is code page 437 0xE6),
// and so are the comma-delimited lines; an argument that is not UTF-8, or
// holds a character the code page lacks, is a usage error.
TEST(QueryFields, ArgumentsAndTheCommaDelimitedLinesAreUtf8) {
  Catalogue c;
  EXPECT_EQ(c.Records({"cores", "--pn", "\xC2\xB5"}), std::vector<int>{1});
  const Catalogue::Answer csv = c.Run({"cores", "--pn", "\xC2\xB5"});
  EXPECT_EQ(csv.out.substr(csv.out.find('\n') + 1, 8), "\"E\xC2\xB5-1\",");
  for (const char* bad : {"\xE6", "\xE2\x82\xAC"}) {  // a lone code page byte; the euro sign
    const Catalogue::Answer a = c.Run({"cores", "--pn", bad});
    EXPECT_EQ(a.status, 2) << bad;
    EXPECT_NE(a.err.find("--pn"), std::string::npos) << a.err;
  }
}

TEST(QueryFields, MatchTakesARecordOrAPartNumber) {
  Catalogue c;
  const std::vector<int> byRecord = c.Records({"cores", "--match", "1", "--tolerance", "20"});
  EXPECT_FALSE(byRecord.empty());
  EXPECT_EQ(c.Records({"cores", "--match", "e\xC2\xB5-1", "--tolerance", "20"}), byRecord);
  const Catalogue::Answer none = c.Run({"cores", "--match", "NO-SUCH"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no core has that part number"), std::string::npos) << none.err;
}

TEST(QueryFields, DashHIsHelpAndDoubleDashEndsTheOptions) {
  Catalogue c;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"}, {"cores", "-h"}}) {
    const Catalogue::Answer a = c.Run(args);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, query::QueryUsage());
  }
  EXPECT_EQ(c.Run({"cores", "--pn", "MID", "--"}).status, 0);
  const Catalogue::Answer after = c.Run({"cores", "--", "--pn", "MID"});
  EXPECT_EQ(after.status, 2);
  EXPECT_NE(after.err.find("'--pn'"), std::string::npos) << after.err;
}

// Al is in henries per turn squared: a range in nH finds nothing, and a
// note says why; a range that finds nothing for another reason has none.
TEST(QueryFields, AnAlRangeAboveEveryStoredAlIsExplained) {
  Catalogue c;
  const Catalogue::Answer nh = c.Run({"cores", "--al", "2000:3000"});
  EXPECT_EQ(nh.status, 1);
  EXPECT_NE(nh.err.find("henries per turn squared"), std::string::npos) << nh.err;
  EXPECT_NE(nh.err.find(".000002"), std::string::npos) << nh.err;  // the largest stored
  const Catalogue::Answer narrow = c.Run({"cores", "--al", "1.5e-6:1.6e-6"});
  EXPECT_EQ(narrow.status, 1);
  EXPECT_EQ(narrow.err, "");
  EXPECT_EQ(c.Records({"cores", "--al", "1.5e-6:"}), std::vector<int>{1});
}

}  // namespace
