// corvane-db decodes a database image through the same decoders as the
// program reads the files with: on whole and damaged files alike, the
// materials, notes, cores, texts, dimensions and figures of the image are
// the ones the program shows after start-up.
#include "tools/DatabaseImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "db/Database.h"

namespace tools {
namespace {

using testsupport::CoreBuilder;
using testsupport::FixtureDb;
using testsupport::MaterialBuilder;

// The case table below leans on this sample: an undamaged run gives two materials and two figures,
// and the patch offsets count on its records standing in this order.
void WriteSample(FixtureDb& fx) {
  fx.AddMaterial(MaterialBuilder(11, 0, 3).Mu(2000).Notes("FIRST NOTE"));
  fx.AddMaterial(MaterialBuilder(13, 2, 4).Mu(125).Notes("SECOND"));
  fx.AddCore(CoreBuilder("E42/21/15").Material(11, 0, 3).Dim('A', 42000).Notes("GAPPED").Figure(1));
  fx.AddCore(CoreBuilder("T10").Material(13, 2, 4).Dim('A', 10000).Figure(2));
  fx.AddFigure("cga-1", "ega-1");
  fx.AddFigure("cga-22", "ega-22");
  fx.contents.dbDateText = "Image DB";
  fx.contents.dbRevisionText = "Rev 12";
  fx.Write();
  fx.WriteMinimalHelp();
}

// Rewrites the file with two bytes changed and its length kept. The throw stops a patch that would
// land outside the file, so a case cannot pass without its damage; a patch of the very last two
// bytes is still accepted.
void PatchInt16(FixtureDb& fx, std::string_view file, size_t at, int16_t v) {
  std::vector<uint8_t> bytes = fx.ReadRaw(file);
  if (at + 2 > bytes.size()) throw std::runtime_error(std::string(file) + " is too short to patch");
  db::StoreInt16(bytes.data() + at, v);
  fx.WriteRaw(file, bytes);
}

TEST(DecodeDatabaseImage, HoldsWhatTheProgramReads) {
  const struct {
    const char* what;
    std::function<void(FixtureDb&)> damage;
    int materials, figures;
  } cases[] = {
      {"whole files", [](FixtureDb&) {}, 2, 2},
      // A last record of at least half its bytes is a material, its missing
      // bytes zeros; a smaller rest is none.
      {"material.db1 with 60 bytes of a third record",
       [](FixtureDb& fx) {
         std::vector<uint8_t> bytes = fx.ReadRaw(db::kMaterial1);
         bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 60);
         fx.WriteRaw(db::kMaterial1, bytes);
       },
       3, 2},
      {"material.db1 with 40 bytes more",
       [](FixtureDb& fx) { fx.Truncate(db::kMaterial1, 2 * db::kMaterialRecordSize + 40); }, 2, 2},
      {"material.db3 cut inside the last note",
       [](FixtureDb& fx) { fx.Truncate(db::kMaterial3, fx.ReadRaw(db::kMaterial3).size() - 3); }, 2, 2},
      {"a note offset past material.db3",
       [](FixtureDb& fx) { PatchInt16(fx, db::kMaterial1, db::kMaterialRecordSize + 108, 30000); }, 2, 2},
      {"core.db3 cut inside the trailer's texts",
       [](FixtureDb& fx) { fx.Truncate(db::kCore3, fx.ReadRaw(db::kCore3).size() - 2); }, 2, 2},
      {"a dimension record past core.db2", [](FixtureDb& fx) { PatchInt16(fx, db::kCore1, 30, 9); }, 2, 2},
      // The count's missing high byte reads as 0: three empty figures.
      {"FIGURES.db1 of one byte", [](FixtureDb& fx) { fx.WriteRaw(db::kFigures, std::string("\x03", 1)); }, 2, 3},
      {"a figure count past the directories", [](FixtureDb& fx) { PatchInt16(fx, db::kFigures, 0, 40); }, 2, 40},
      {"a figure entry past the end", [](FixtureDb& fx) { PatchInt16(fx, db::kFigures, 4, 500); }, 2, 2},
  };
  // Each case gets a new harness, so damages do not add up. The damage must come before StartUp,
  // which reads the files the loops below compare against.
  for (const auto& c : cases) {
    testsupport::AppHarness h;
    WriteSample(h.fx);
    c.damage(h.fx);
    ASSERT_TRUE(h.StartUp()) << c.what;
    db::Database& d = h.App().db;
    std::vector<std::string> problems;
    const db::DatabaseContents image = DecodeDatabaseImage(LoadDatabaseImage(h.fx.Dir(), problems));
    // Damage inside a file is no problem to the loader; both readers have to cope with it in the
    // same way.
    ASSERT_TRUE(problems.empty()) << c.what;

    EXPECT_EQ(d.materialCount, c.materials) << c.what;
    // An ASSERT, because the loop indexes the image by the program's count. Records count from 1
    // in the program and from 0 in the image.
    ASSERT_EQ(image.materials.size(), static_cast<size_t>(d.materialCount)) << c.what;
    for (int r = 1; r <= d.materialCount; ++r) {
      db::ReadMaterial(d, r);
      const db::MaterialEntry& e = image.materials[static_cast<size_t>(r - 1)];
      EXPECT_EQ(e.record, d.material) << c.what << ", material " << r;
      EXPECT_EQ(e.notes, db::ReadMaterialNotes(d, d.material.notesOffset)) << c.what << ", material " << r;
    }

    ASSERT_EQ(image.cores.size(), static_cast<size_t>(d.coreCount)) << c.what;
    for (int r = 1; r <= d.coreCount; ++r) {
      const db::CoreEntry& e = image.cores[static_cast<size_t>(r - 1)];
      // ReadCore selects the record the three reads after it work on. ReadPartNumber and
      // ReadCoreNotes both leave their text in d.coreText, so each must be compared before the
      // next one runs.
      db::ReadCore(d, r);
      EXPECT_EQ(e.record, d.core) << c.what << ", core " << r;
      db::ReadPartNumber(d);
      EXPECT_EQ(e.partNumber, d.coreText) << c.what << ", core " << r;
      db::ReadCoreNotes(d);
      EXPECT_EQ(e.notes, d.coreText) << c.what << ", core " << r;
      db::ReadDimensions(d);
      EXPECT_EQ(e.dimensions, d.dimensions) << c.what << ", core " << r;
    }
    EXPECT_EQ(image.dbDateText, d.dbDateText) << c.what;
    EXPECT_EQ(image.dbRevisionText, d.dbRevisionText) << c.what;

    EXPECT_EQ(d.figureCount, c.figures) << c.what;
    ASSERT_EQ(image.figures.size(), static_cast<size_t>(d.figureCount)) << c.what;
    // ReadFigure gives the drawing for the configured display mode alone, so one of the two texts
    // of each figure is compared.
    const bool ega = h.App().config.displayMode == 2;
    for (int k = 1; k <= d.figureCount; ++k) {
      const db::FigureEntrySource& f = image.figures[static_cast<size_t>(k - 1)];
      EXPECT_EQ(ega ? f.ega : f.cga, db::ReadFigure(d, k)) << c.what << ", figure " << k;
    }
  }
}

}  // namespace
}  // namespace tools
