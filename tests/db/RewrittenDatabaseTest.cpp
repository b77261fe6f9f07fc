// A database copied into place while the program reads it (`cp new/core.db3
// db/core.db3` during a search): each copy cuts the file to nothing and
// writes it again. The part-number passes read core.db1 and core.db3 in
// batches all the while; none may end the program by a signal, and each
// answers as for a database that is whole, damaged or empty.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "catalogue/CorePasses.h"
#include "db/Database.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "state/App.h"
#include "state/Resets.h"
#include "support/FixtureDb.h"
#include "support/GeneratedDb.h"

namespace db {
namespace {

constexpr int kCores = 3000;

// What cp does: the file cut to nothing, then written again in blocks.
void CopyOver(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return;
  for (size_t at = 0; at < bytes.size(); at += 4096) {
    const size_t n = std::min<size_t>(4096, bytes.size() - at);
    if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
  }
  ::close(fd);
}

TEST(RewrittenDatabaseTest, PartNumberPassesWhileCoreFilesAreCopiedOverEndByNoSignal) {
  testsupport::FixtureDb fx;
  fx.contents = testsupport::GenerateContents(kCores, 99);
  fx.Write();
  const std::vector<uint8_t> core1 = fx.ReadRaw(kCore1), core3 = fx.ReadRaw(kCore3);
  frontends::headless::HeadlessFrontend fe;
  state::App app{fe};
  fx.Open(app.db);

  for (int run = 0; run < 10; ++run) {
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::thread copier([&] {
      while (!stop.load()) {
        CopyOver(fx.Path(kCore1), core1);
        CopyOver(fx.Path(kCore3), core3);
        copies.fetch_add(1);
      }
    });
    int passes = 0;
    // Enough passes that copies land inside them, however the two threads
    // are scheduled.
    while (passes < 40 || copies.load() < 5) {
      state::ResetCoreSelection(app);
      const int dropped = catalogue::PartNumberPass(app.db, app.cores.coreView, "3");
      EXPECT_GE(dropped, 0);
      EXPECT_LE(dropped, kCores);
      ++passes;
    }
    stop.store(true);
    copier.join();
  }
  // With the files whole again, the pass answers as it did before any copy.
  testsupport::FixtureDb whole;
  whole.contents = fx.contents;
  whole.Write();
  frontends::headless::HeadlessFrontend fe2;
  state::App fresh{fe2};
  whole.Open(fresh.db);
  state::ResetCoreSelection(fresh);
  state::ResetCoreSelection(app);
  EXPECT_EQ(catalogue::PartNumberPass(app.db, app.cores.coreView, "3"),
            catalogue::PartNumberPass(fresh.db, fresh.cores.coreView, "3"));
}

}  // namespace
}  // namespace db
