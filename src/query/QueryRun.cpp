// The query's run: the database, the steps, the sort.
#include "query/QueryRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "catalogue/CorePasses.h"
#include "catalogue/MaterialPasses.h"
#include "catalogue/Sorting.h"
#include "db/CodeFile.h"
#include "db/Status.h"
#include "output/Sink.h"
#include "query/QueryFields.h"

namespace query {

namespace {

// Opens what the query reads, with the checks start-up makes, and resets
// both selections as start-up leaves them. The figure directory and
// material.db1 are opened only when the query needs them.
std::optional<std::string> OpenDatabase(Session& session, const Plan& plan) {
  db::Database& d = session.db;
  d.dir = plan.data;
  const std::string where = "--data '" + plan.data + "': ";
  for (const char* name : {db::kCore1, db::kCore2, db::kCore3, db::kIndex})
    if (db::FileExists(d.dir, name) != db::kFileFound) return where + name + " not found";
  if (!d.core1.Open(db::DataPath(d, db::kCore1)) || d.core1.Size() % db::kCoreRecordSize != 0 ||
      d.core1.Size() / db::kCoreRecordSize > 32767)
    return where + "core.db1 is damaged";
  if (!d.core2.Open(db::DataPath(d, db::kCore2)) || d.core2.Size() % db::kDimensionRecordSize != 0)
    return where + "core.db2 is damaged";
  d.coreCount = static_cast<int>(d.core1.Size() / db::kCoreRecordSize) - 1;
  db::ReadCore(d, d.coreCount + 1);
  if (d.coreCount < 0 || d.core.matVendorCode != 'T') return where + "core.db1 does not match the expected format";
  d.core3.Open(db::DataPath(d, db::kCore3));
  // The names the list options take are the database's own when it has
  // codes.db; a codes.db start-up would refuse is refused here too.
  if (const std::string problem = db::LoadDatabaseCodeTables(d); !problem.empty())
    return where + "codes.db is damaged: " + problem;

  // The material files as start-up checks them: without material.db1 or
  // material.db3 the materials menu is refused, so a materials query is too.
  if (plan.mode == Mode::kMaterials) {
    for (const char* name : {db::kMaterial1, db::kMaterial3})
      if (db::FileExists(d.dir, name) != db::kFileFound)
        return where + "Material Files Not Found (" + name + " is missing)";
    if (!d.material1.Open(db::DataPath(d, db::kMaterial1)))
      return where + "Material Files Not Found (material.db1 cannot be read)";
    d.materialCount = static_cast<int>(std::min<uint64_t>(
        static_cast<uint64_t>(std::llround(static_cast<double>(d.material1.Size()) / db::kMaterialRecordSize)), 32767));
  }
  if (plan.needsFigures) db::LoadFigureDirectory(d, 0);

  session.cores.coreView.Reset(0);  // a fresh list: no tags
  catalogue::ResetMaterialSelection(session.materials, d.materialCount);
  catalogue::ResetCoreSelection(session.cores, session.materials, d.coreCount);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RunPlan(Session& session, const Plan& plan, std::vector<int>& records) {
  if (auto e = OpenDatabase(session, plan)) return e;
  for (const Step& step : plan.steps)
    if (auto e = step(session, plan)) return output::Cp437TextToUtf8(*e);  // its value, as given
  const bool cores = plan.mode == Mode::kCores;
  if (!plan.sortChoices.empty()) {
    if (cores)
      catalogue::SortCoreView(session.db, session.cores.coreView, plan.sortChoices);
    else
      catalogue::SortMaterialView(session.db, session.materials.materialView, plan.sortChoices);
  }
  const catalogue::ViewList& view = cores ? session.cores.coreView : session.materials.materialView;
  records.clear();
  records.reserve(static_cast<size_t>(view.Selected()));
  for (int16_t e : view.Entries())
    if (e != 0) records.push_back(std::abs(e));
  if (!plan.sortFields.empty()) SortByFields(session.db, cores, plan.sortFields, records);
  return std::nullopt;
}

void MatchAgainst(Session& session, int reference, float tolerance, bool sameType) {
  db::Database& d = session.db;
  db::ReadCore(d, reference);
  db::ReadDimensions(d);
  db::DecodeDimensions(d);
  const catalogue::MatchBands bands = catalogue::MakeMatchBands(d.decoded.dimValue, tolerance);
  const db::CoreRecord ref = d.core;
  catalogue::RunMatch(d, session.cores, session.materials, bands, sameType, ref.formCode, ref.matTypeCode);
}

void MaterialsOfSelectedCores(Session& session) {
  catalogue::MaterialSelection& m = session.materials;
  m.materialCodeList = catalogue::SelectedCoreMaterialTokens(session.db, session.cores.coreView);
  catalogue::MaterialTokenPass(session.db, m.materialView, m.materialCodeList);
  m.currentMaterial = 1;
  m.materialCodeList.clear();
}

}  // namespace query
