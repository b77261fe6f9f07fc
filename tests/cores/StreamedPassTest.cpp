// A record pass over a view in ascending order outside a batch streams the
// core records; in a batch, or over a sorted view, it reads the batch's copy.
// All three keep the same cores.
#include "catalogue/CorePasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "db/Database.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"
#include "state/Resets.h"
#include "support/FixtureDb.h"
#include "support/GeneratedDb.h"

namespace {

constexpr int kCores = 5000;  // several blocks of the stream

std::vector<int> KeptByRecord(const catalogue::ViewList& view) {
  std::vector<int> kept(kCores + 1, 0);
  for (const int16_t e : view.Entries()) kept[static_cast<size_t>(std::abs(e))] = e;
  kept[0] = 0;
  return kept;
}

TEST(StreamedPass, StreamedCopiedAndReorderedViewsKeepTheSameCores) {
  testsupport::FixtureDb fx;
  fx.contents = testsupport::GenerateContents(kCores, 7);
  fx.Write();
  frontends::headless::HeadlessFrontend fe;
  state::App app{fe};
  fx.Open(app.db);
  const catalogue::Range ranges[] = {{0.5f, 1.0f}, {0.0f, 0.2f}, {2.0f, 50.0f}};
  for (const catalogue::Range& range : ranges) {
    state::ResetCoreSelection(app);
    app.cores.coreView.Tag(17);
    const int streamedDropped = catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kAe, range);
    const std::vector<int> streamed = KeptByRecord(app.cores.coreView);

    state::ResetCoreSelection(app);
    app.cores.coreView.Tag(17);
    int copiedDropped = 0;
    {
      const db::ByteFile::Batch batch(app.db.core1);
      copiedDropped = catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kAe, range);
    }
    EXPECT_EQ(KeptByRecord(app.cores.coreView), streamed);
    EXPECT_EQ(copiedDropped, streamedDropped);

    state::ResetCoreSelection(app);
    app.cores.coreView.Tag(17);
    std::vector<int16_t> reversed(app.cores.coreView.Entries().begin(), app.cores.coreView.Entries().end());
    std::reverse(reversed.begin(), reversed.end());
    ASSERT_TRUE(app.cores.coreView.PermuteSelected(reversed));
    catalogue::RangePass(app.db, app.cores.coreView, catalogue::RangeValue::kAe, range);
    EXPECT_EQ(KeptByRecord(app.cores.coreView), streamed);
    EXPECT_EQ(streamed[17], -17) << "the tagged core rides through";
    EXPECT_GT(streamedDropped, 0);
    EXPECT_LT(streamedDropped, kCores - 1);
  }
}

}  // namespace
