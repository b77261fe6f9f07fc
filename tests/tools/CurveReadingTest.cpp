// The graph screen and corvane-db read a curve record through the one
// cursor of db/Curves.h: for whole and damaged records alike, the values the
// graph takes are the ones check judges and dump and the copy keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/CodeTables.h"
#include "db/Records.h"
#include "graphs/GraphFixture.h"
#include "tools/DatabaseCheck.h"
#include "tools/DatabaseDump.h"
#include "tools/DatabaseImage.h"

namespace tools {
namespace {

db::CurveRecord Record(uint8_t kind, uint8_t entries, std::vector<float> body) {
  db::CurveRecord c;
  c.frameKind = kind;
  c.verticalMin = 1;
  c.verticalMax = 1000;
  c.horizontalMin = 10;
  c.horizontalMax = 1e5f;
  c.entryCount = entries;
  c.body = std::move(body);
  return c;
}

// One material (3C8) whose curve 8 is `curve`, the last record of
// material.db2; the core files are left out.
DatabaseImage ImageWith(const db::CurveRecord& curve) {
  db::MaterialRecord m;
  m.vendorCode = 11;
  m.typeCode = 0;
  m.nameIndex = 3;
  m.curveOffset[7] = 1;
  DatabaseImage image;
  const auto record = db::EncodeMaterial(m);
  image.material1 = {"material.db1", true, {record.begin(), record.end()}};
  image.material2 = {"material.db2", true, {0}};
  const std::vector<uint8_t> bytes = db::EncodeCurve(curve);
  image.material2.bytes.insert(image.material2.bytes.end(), bytes.begin(), bytes.end());
  image.material3 = {"material.db3", true, {}};
  return image;
}

// What check says about the curve, without the prefix naming its field.
std::string CurveProblem(const DatabaseImage& image) {
  const std::string prefix = "material.db1: record 1: field curveOffset 8: the curve at 1 ";
  std::string found;
  for (const std::string& p : CheckDatabaseImage(image))
    if (p.rfind(prefix, 0) == 0) found += p.substr(prefix.size());
  return found;
}

TEST(CurveReading, TheGraphCheckAndDumpTakeTheSameValues) {
  const struct {
    const char* what;
    db::CurveRecord record;
    size_t graphReads;  // singles of the body
    const char* problem;
    bool dumped;        // dump writes it as points or family lines
  } cases[] = {
      {"a family of two curves", Record(8, 4, {20, 5, 30, 6, 1, 0.5f, 25e3f, 20, 7, 40, 8, 50e3f}), 12, "", true},
      {"linear points below the minima", Record(3, 2, {-5, 0, 10, 2}), 4, "", true},
      // A 0 is left out of the plot; it is no separator with a label after it.
      {"a 0 inside a curve", Record(8, 3, {20, 5, 0, 9, 30, 6}), 6,
       "has entry 2 (0, 9) with a 0 on a logarithmic axis: the graph leaves it out", false},
      // A negative value ends the record: what follows is not read.
      {"a negative first point", Record(8, 3, {-1, 5, 20, 5, 30, 6}), 2, "", false},
      {"a negative point after a separator", Record(8, 3, {20, 5, 1, 0.5f, 25e3f, -20, 7, 40, 8}), 7, "", false},
      // The graph reads zeros past the end of the file; the tools keep what
      // is there and check says where it ran out.
      {"cut short by the end of the file", Record(8, 3, {20, 5, 30, 6}), 6,
       "runs past the end of material.db2 in entry 3 of 3", false},
  };
  db::CodeTables codes;
  db::LoadCodeTables(codes);
  for (const auto& c : cases) {
    graphs_test::Plot plot(c.record);
    EXPECT_EQ(plot.endOffset, static_cast<int64_t>(db::kCurveHeaderSize + 4 * c.graphReads)) << c.what;

    const DatabaseImage image = ImageWith(c.record);
    const db::DatabaseContents decoded = DecodeDatabaseImage(image);
    ASSERT_EQ(decoded.materials.size(), 1u);
    ASSERT_EQ(decoded.materials[0].curves.size(), 1u);
    const db::CurveRecord& kept = decoded.materials[0].curves[0].second;
    const std::vector<float> read(c.record.body.begin(),
                                  c.record.body.begin() + std::min(c.graphReads, c.record.body.size()));
    EXPECT_EQ(kept.body, read) << c.what;
    EXPECT_EQ(kept.entryCount, c.record.entryCount) << c.what;

    EXPECT_EQ(CurveProblem(image), c.problem) << c.what;
    const std::string dump = DumpMaterialSource(decoded, codes);
    EXPECT_EQ(dump.find("values that the graphs would not read") == std::string::npos, c.dumped)
        << c.what << "\n" << dump;
  }
}

}  // namespace
}  // namespace tools
