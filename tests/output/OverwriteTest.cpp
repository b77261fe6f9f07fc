// Over-writing an output file without losing it: the job goes to a hidden
// file beside the old one, renamed over it only when the job closes with
// every byte written. A failed write or a program that ends leaves the old
// file byte for byte and no new file; an append is written in place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "OutputMenuFixture.h"
#include "OutputTestSupport.h"
#include "output/Destinations.h"
#include "output/ReplacementFile.h"
#include "output/Sink.h"

namespace {

namespace fs = std::filesystem;
using output::FileMode;
using output_test::Output;
using output_test::Quoted;
using output_test::ReadFile;

// No file of this process may grow past `bytes` while it lives: a write
// past it fails (EFBIG) as a full disk would fail it.
struct FileSizeLimit {
  struct rlimit old {};
  struct sigaction oldAction {};
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &oldAction);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &oldAction, nullptr);
  }
};

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// 27 KB of lines, larger than the limit the failing jobs get.
std::string OldContents() {
  std::string old;
  for (int i = 0; old.size() < 27 * 1024; ++i) old += "old line " + std::to_string(i) + " of the file\r\n";
  return old;
}

std::unique_ptr<output::Sink> Open(const fs::path& file, FileMode mode = FileMode::kCreate) {
  std::string error;
  auto sink = output::OpenFileSink(file.string(), mode, &error);
  EXPECT_TRUE(sink) << error;
  return sink;
}

// Each way an over-write can fail part-way, on an existing file and on a
// new one: a write the disk refuses, and the program ending before the job
// closes (the sink destroyed unclosed).
TEST(Overwrite, AJobThatFailsPartWayLeavesTheOldFileWholeAndNoNewFile) {
  const std::string old = OldContents();
  const std::string job(100000, 'x');  // past the limit below
  for (const bool exists : {true, false}) {
    for (const bool ended : {false, true}) {
      testsupport::FixtureDb scratch;
      const fs::path file = scratch.Dir() / "OUT.TXT";
      if (exists) scratch.WriteRaw("OUT.TXT", old);
      const std::string what = std::string(exists ? "existing" : "new") + (ended ? ", program ended" : ", write failed");
      {
        auto sink = Open(file);
        ASSERT_TRUE(sink);
        if (ended) {
          ASSERT_TRUE(sink->Write("the first line\r\n")) << what;
          sink.reset();  // never closed
        } else {
          const FileSizeLimit limit(4096);
          EXPECT_FALSE(sink->Write(job)) << what;
          EXPECT_EQ(sink->Error(), "File too large") << what;
          EXPECT_FALSE(sink->Close()) << what;
          EXPECT_EQ(sink->Error(), "File too large") << what;  // the first failure is the one said
        }
      }
      if (exists) {
        EXPECT_EQ(ReadFile(file), old) << what;
        EXPECT_EQ(Names(scratch.Dir()), std::vector<std::string>{"OUT.TXT"}) << what;
      } else {
        EXPECT_TRUE(Names(scratch.Dir()).empty()) << what;
      }
    }
  }
}

// While the job runs the old file is untouched and the job's bytes are in a
// hidden file beside it named for it; at Close that file becomes the file,
// with the old file's permissions, or a new file's (0666 less the umask).
TEST(Overwrite, TheJobIsWrittenBesideTheFileAndRenamedOverItWithItsPermissions) {
  testsupport::FixtureDb scratch;
  const fs::path file = scratch.Dir() / "OUT.TXT";
  scratch.WriteRaw("OUT.TXT", std::string("old\r\n"));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  auto sink = Open(file);
  ASSERT_TRUE(sink->Write("new\r\n"));
  ASSERT_TRUE(sink->Flush());
  const std::vector<std::string> during = Names(scratch.Dir());
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].rfind(output::ReplacementPrefix("OUT.TXT"), 0), 0u) << during[0];
  EXPECT_EQ(during[0].size(), output::ReplacementPrefix("OUT.TXT").size() + 6) << during[0];
  EXPECT_EQ(ReadFile(scratch.Dir() / during[0]), "new\r\n");
  EXPECT_EQ(ReadFile(file), "old\r\n");
  ASSERT_TRUE(sink->Close());
  EXPECT_EQ(ReadFile(file), "new\r\n");
  EXPECT_EQ(Names(scratch.Dir()), std::vector<std::string>{"OUT.TXT"});
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino);  // a file of its own, renamed into place

  const mode_t mask = ::umask(022);
  auto fresh = Open(scratch.Dir() / "NEW.TXT");
  ASSERT_TRUE(fresh->Write("x") && fresh->Close());
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((scratch.Dir() / "NEW.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A symbolic link named with a folder part is the user's choice of file: the
// file it leads to is replaced, and the link stays a link.
TEST(Overwrite, ThroughASymbolicLinkTheFileItLeadsToIsReplaced) {
  testsupport::FixtureDb scratch;
  fs::create_directories(scratch.Dir() / "real");
  scratch.WriteRaw("real/OUT.TXT", std::string("old\r\n"));
  fs::create_symlink("real/OUT.TXT", scratch.Dir() / "LINK.TXT");
  auto sink = Open(scratch.Dir() / "LINK.TXT");
  ASSERT_TRUE(sink->Write("new\r\n") && sink->Close()) << sink->Error();
  EXPECT_TRUE(fs::is_symlink(scratch.Dir() / "LINK.TXT"));
  EXPECT_EQ(ReadFile(scratch.Dir() / "real" / "OUT.TXT"), "new\r\n");
  EXPECT_EQ(Names(scratch.Dir() / "real"), std::vector<std::string>{"OUT.TXT"});
}

// The file replaced is tested again before the rename: a file made a hard
// link of core.db1 while the job ran is refused, and the database keeps
// every byte.
TEST(Overwrite, TheRenameNeverLandsOnADatabaseFile) {
  testsupport::FixtureDb data;
  data.WriteRaw("core.db1", std::string(64, '\x07'));
  const std::string database = ReadFile(data.Dir() / "core.db1");
  const fs::path out = data.Dir() / "OUT.TXT";
  data.WriteRaw("OUT.TXT", std::string("old\r\n"));
  std::string error;
  auto sink = output::OpenFileSink(out.string(), FileMode::kCreate, &error, data.Dir());
  ASSERT_TRUE(sink) << error;
  ASSERT_TRUE(sink->Write("new\r\n"));
  fs::remove(out);
  fs::create_hard_link(data.Dir() / "core.db1", out);
  EXPECT_FALSE(sink->Close());
  EXPECT_EQ(sink->Error(), "OUT.TXT is a database file");
  EXPECT_EQ(ReadFile(data.Dir() / "core.db1"), database);
  EXPECT_EQ(Names(data.Dir()), (std::vector<std::string>{"OUT.TXT", "core.db1"}));
}

// Appending, and a printer file, stay in place: the old bytes, then the job.
TEST(Overwrite, AnAppendIsWrittenInPlace) {
  testsupport::FixtureDb scratch;
  const fs::path file = scratch.Dir() / "OUT.TXT";
  scratch.WriteRaw("OUT.TXT", std::string("old\r\n"));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  auto sink = Open(file, FileMode::kAppend);
  ASSERT_TRUE(sink->Write("new\r\n") && sink->Close());
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile(file), "old\r\nnew\r\n");
}

// Through the output menu: "O" on an existing file with a disk that takes
// 4 KB, the job larger than that; the failure is said, the old file is as
// it was, and nothing else is left.
TEST(Overwrite, TheMenusOverwriteThatFailsKeepsTheOldFile) {
  Output f(60);
  const std::string old = OldContents();
  f.scratch.WriteRaw("BIG.TXT", old);
  bool returned = false;
  {
    const FileSizeLimit limit(4096);
    returned = f.Menu(state::OutputScope::kCoreList, {"6", Quoted("big.txt"), "Enter", "O", "1", "Y", "Space"});
  }
  EXPECT_TRUE(returned);
  EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written");
  EXPECT_EQ(f.h.Text(12, 21, 14), "File too large");
  EXPECT_EQ(ReadFile(f.File("BIG.TXT")), old);
  EXPECT_EQ(f.Files(), std::vector<std::string>{"BIG.TXT"});
}

}  // namespace
