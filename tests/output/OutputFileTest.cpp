// The output menu's files as the user names them: upper-cased names in
// UTF-8, overwrite or append, the names refused (the program's own kinds,
// control characters, what is not an ordinary file), and the failures of
// a file that cannot be written. A file is created at its first byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "output/Formats.h"
#include "OutputMenuFixture.h"
#include "OutputTestSupport.h"

namespace {

namespace fs = std::filesystem;
using output_test::Output;
using output_test::Quoted;
using output_test::ReadFile;

TEST(OutputFile, FileNamesAreUpperCasedAndTheProgramsOwnKindsRefusedSilently) {
  const struct {
    std::string typed;
    std::vector<std::string> files;
  } cases[] = {{"notes.txt", {"NOTES.TXT"}}, {"core.db1", {}}, {"x.hlp", {}},  {"*.txt", {}},
               {"run.exe", {}},              {"cmd.com", {}},  {"what?", {}},  {"", {}}};
  for (const auto& c : cases) {
    Output f(2);
    f.List().detailPosition = 1;
    EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"6", Quoted(c.typed), "Enter"})) << c.typed;
    EXPECT_EQ(f.Files(), c.files) << c.typed;
    EXPECT_EQ(f.h.Buzzes(), 0) << c.typed;
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.typed;
  }
}

TEST(OutputFile, TheFileNameIsAskedInItsBoxWhichReachesTheScreensEdge) {
  Output f(1);
  f.List().detailPosition = 1;
  f.Watch();
  f.Menu(state::OutputScope::kOneCore, {"5", "n", "Enter"});
  ASSERT_EQ(f.seen.size(), 3u);  // the menu, the name's two keys
  EXPECT_EQ(f.seen[1].TextAt(6, 30, 1), "\xDA");
  EXPECT_EQ(f.seen[1].TextAt(6, 80, 1), "\xBF");
  EXPECT_EQ(f.seen[1].TextAt(7, 31, 11), "File name: ");
  EXPECT_EQ(f.seen[2].TextAt(7, 42, 1), "n");
  EXPECT_EQ(f.seen[1].TextAt(8, 30, 1), "\xC0");
  EXPECT_EQ(f.seen[1].TextAt(8, 80, 1), "\xD9");
}

// The name may carry a relative path: 38 characters fit between the prompt
// and the box's right edge (columns 42-79). A character past them is
// refused with a buzz and the line stays as it was; Backspace takes back a
// character and Esc clears the line.
TEST(OutputFile, AFileNameWithARelativePathIsTakenWholeAndACharacterPastTheBoxIsRefused) {
  const std::string fits = "reports/2024/q3/cores/selection/ab.txt";  // 38 characters
  ASSERT_EQ(fits.size(), 38u);
  const struct {
    std::vector<std::string> typing;
    std::string file;  // written, in the scratch folder
    std::string line;  // the entry as the screen showed it at Enter
    int buzzes;
  } cases[] = {
      {{Quoted("subdir/notes.txt")}, "subdir/NOTES.TXT", "subdir/notes.txt", 0},
      {{Quoted(fits)}, "reports/2024/q3/cores/selection/AB.TXT", fits, 0},
      {{Quoted(fits + "xy")}, "reports/2024/q3/cores/selection/AB.TXT", fits, 2},
      {{Quoted("subdir/notes.txt"), "Backspace", "Backspace", "Backspace", Quoted("csv")},
       "subdir/NOTES.CSV", "subdir/notes.csv", 0},
      {{Quoted("subdir/wrong"), "Esc", Quoted("subdir/notes.txt")}, "subdir/NOTES.TXT", "subdir/notes.txt", 0},
  };
  for (const auto& c : cases) {
    Output f(2);
    f.List().detailPosition = 1;
    fs::create_directories(f.scratch.Dir() / "subdir");
    fs::create_directories(f.scratch.Dir() / "reports/2024/q3/cores/selection");
    std::vector<std::string> keys{"6"};
    keys.insert(keys.end(), c.typing.begin(), c.typing.end());
    keys.push_back("Enter");
    std::string line;
    f.h.fe.OnWait([&](const pc::TextScreen& s) { line = s.TextAt(7, 42, 38); });
    EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, keys)) << c.file;
    EXPECT_EQ(line, c.line + std::string(38 - c.line.size(), ' ')) << c.file;
    EXPECT_EQ(ReadFile(f.File(c.file)).rfind("\"P1\",", 0), 0u) << c.file;
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.file;
  }
}

TEST(OutputFile, AnExistingFileIsAppendedToOverwrittenOrLeftAlone) {
  const struct {
    const char* key;
    bool keepsOld;
    bool written;
    int buzzes;
  } cases[] = {{"A", true, true, 0}, {"O", false, true, 0}, {"X", true, false, 1}};
  for (const auto& c : cases) {
    Output f(2);
    f.List().detailPosition = 2;
    f.scratch.WriteRaw("NOTES.TXT", std::string("old line\r\n"));
    f.Watch();
    EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"6", Quoted("notes.txt"), "Enter", c.key})) << c.key;
    const std::string bytes = ReadFile(f.File("NOTES.TXT"));
    EXPECT_EQ(bytes.rfind("old line\r\n", 0) == 0, c.keepsOld) << c.key;
    EXPECT_EQ(bytes.find("\"P2\",") != std::string::npos, c.written) << c.key;
    if (c.keepsOld && c.written) {
      EXPECT_EQ(bytes.find("\"P2\","), 10u) << c.key;  // right after the old content
    }
    EXPECT_EQ(f.h.Buzzes(), c.buzzes) << c.key;
    EXPECT_EQ(f.seen.back().TextAt(8, 22, 39), "File Exists - (O)ver-write or (A)ppend?") << c.key;
  }
}

// Only an ordinary file is an existing file, found as the data files are
// found (its name matched without regard to case): the question and the job
// are about the file found. A folder of the name is refused with a box and
// nothing is asked or created.
TEST(OutputFile, TheExistenceQuestionIsAskedOnlyOfAnOrdinaryFile) {
  Output f(2);
  f.List().detailPosition = 2;
  fs::create_directories(f.scratch.Dir() / "DIR");
  f.Watch();
  EXPECT_TRUE(f.Menu(state::OutputScope::kOneCore, {"6", Quoted("dir"), "Enter", "Space"}));
  for (const pc::TextScreen& s : f.seen) EXPECT_NE(s.TextAt(8, 22, 11), "File Exists");
  EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written");
  EXPECT_EQ(f.h.Text(12, 21, 27), "DIR is a folder, not a file");
  EXPECT_EQ(f.h.Buzzes(), 0);
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
  EXPECT_TRUE(fs::is_directory(f.File("DIR")));
  EXPECT_TRUE(fs::is_empty(f.File("DIR")));

  Output lower(2);
  lower.List().detailPosition = 2;
  lower.scratch.WriteRaw("notes.txt", std::string("old line\r\n"));
  lower.Watch();
  EXPECT_TRUE(lower.Menu(state::OutputScope::kOneCore, {"6", Quoted("notes.txt"), "Enter", "A"}));
  EXPECT_EQ(lower.seen.back().TextAt(8, 22, 39), "File Exists - (O)ver-write or (A)ppend?");
  EXPECT_EQ(ReadFile(lower.File("notes.txt")).rfind("old line\r\n\"P2\",", 0), 0u);
  EXPECT_EQ(lower.Files(), std::vector<std::string>{"notes.txt"});
}

TEST(OutputFile, AFileThatCannotBeWrittenIsSaidInABox) {
  Output f(3);
  f.App().output.fileBase = f.scratch.Dir() / "gone";
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", "n", "Enter", "Space"}));
  EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written");
}

// A write that fails during the job ends it and says so: a file that may
// grow no further than 40 bytes (the second core's line passes it). The
// new file is not left behind cut short.
TEST(OutputFile, AFileWriteThatFailsDuringTheJobEndsItWithABox) {
  Output f(3);
  f.Watch();
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct sigaction ignore {}, oldAction {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &oldAction);
  struct rlimit small = old;
  small.rlim_cur = 40;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool returned = f.Menu(state::OutputScope::kCoreList, {"6", Quoted("big"), "Enter", "1", "Space"});
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_TRUE(returned);
  EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written");
  EXPECT_EQ(f.h.Text(12, 21, 14), "File too large");
  EXPECT_EQ(f.h.Text(13, 30, 22), "Any Key to Continue...");
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
  EXPECT_EQ(f.Files(), std::vector<std::string>{});
}

// A folder nobody may create files in: /sys refuses even root, a "folder"
// that is an ordinary file refuses everyone, and a folder without write
// permission refuses all but root. A missing folder, or one that is a file,
// is said before anything is asked; a folder that does not take the file,
// when the job creates it at its first byte.
TEST(OutputFile, AFolderThatCannotBeWrittenIsSaidInABox) {
  testsupport::FixtureDb places;
  places.WriteRaw("plain", std::string("not a folder"));
  const fs::path locked = places.Dir() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    fs::path base;
    std::vector<std::string> reasons;  // one of these is given
    bool atFirstByte;                  // found as the file is created
  };
  std::vector<Case> cases{{"/sys", {"Permission denied", "Read-only file system"}, true},
                          {places.Dir() / "plain", {"Not a directory"}, false}};
  if (::geteuid() != 0) cases.push_back({locked, {"Permission denied"}, true});
  for (const Case& c : cases) {
    Output f(3);
    f.App().output.fileBase = c.base;
    std::vector<std::string> keys{"6", "n", "Enter", "Space"};
    if (c.atFirstByte) keys.insert(keys.begin() + 3, "1");
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, keys)) << c.base;
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << c.base;
    EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written") << c.base;
    const std::string reason = f.h.Text(12, 21, 40);
    bool given = false;
    for (const std::string& r : c.reasons) given |= reason == r + std::string(40 - r.size(), ' ');
    EXPECT_TRUE(given) << c.base << ": " << reason;
    EXPECT_FALSE(fs::exists(c.base / "N")) << c.base;
  }
  fs::permissions(locked, fs::perms::owner_all);
}

// A FIFO, a socket or a device named as the output file is refused with
// the failure box before anything is opened (a FIFO would block the open
// until a reader came), and the program goes on: the menu returns. A link
// to a device is refused before that, as a name leading out of the folder.
TEST(OutputFile, WhatIsNotAnOrdinaryFileIsRefusedWithTheFailureBox) {
  Output f(3);
  ASSERT_EQ(::mkfifo(f.File("PIPE.CSV").c_str(), 0600), 0);
  fs::create_symlink("/dev/full", f.File("FULL.CSV"));
  for (const char* name : {"pipe.csv", "full.csv"}) {
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted(name), "Enter", "Space"})) << name;
    EXPECT_EQ(f.h.fe.KeysLeft(), 0u) << name;
    EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written") << name;
    const std::string said = f.h.Text(12, 21, 40) + f.h.Text(13, 21, 40);
    EXPECT_NE(said.find(std::string(name[0] == 'p' ? "FIFO" : "leads out of the folder")), std::string::npos)
        << said;
  }
  struct stat st {};
  ASSERT_EQ(::lstat(f.File("PIPE.CSV").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // left as it was
}

// The file is created at the first byte: a program that ends at "Okay?" (a
// script that runs out of keys there, as Ctrl-C or a hang-up would) leaves
// no file, and an existing file whole.
TEST(OutputFile, AProgramEndingAtTheConfirmationLeavesNoFile) {
  for (bool existing : {false, true}) {
    Output f(30);
    if (existing) f.scratch.WriteRaw("KEEP.CSV", std::string("old\r\n"));
    f.Watch();
    EXPECT_FALSE(f.Menu(state::OutputScope::kCoreList, existing ? std::vector<std::string>{"6", Quoted("keep.csv"), "Enter", "O", "1"}
                                                                 : std::vector<std::string>{"6", Quoted("keep.csv"), "Enter", "1"}));
    ASSERT_FALSE(f.seen.empty());
    EXPECT_EQ(f.seen.back().TextAt(10, 42, 5), "Okay?");
    if (existing)
      EXPECT_EQ(ReadFile(f.File("KEEP.CSV")), "old\r\n");
    else
      EXPECT_FALSE(fs::exists(f.File("KEEP.CSV")));
  }
}

// A typed name becomes a UTF-8 file name (the keys give code page 437: u
// with diaeresis, 0x81, upper-cased to 0x9A, is U+00DC in the name, not the
// byte 0x9A), and a name with a control character (127, typed as the PC's
// house) is refused.
TEST(OutputFile, ATypedNameIsUtf8AndAControlCharacterIsRefused) {
  Output f(2);
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted("m\xC3\xBCll.csv"), "Enter", "1"}));
  EXPECT_TRUE(fs::exists(f.File("M\xC3\x9CLL.CSV")));
  EXPECT_FALSE(fs::exists(f.File("M\x9ALL.CSV")));
  EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted("a\xE2\x8C\x82"), "Enter", "Space"}));
  EXPECT_EQ(f.h.Text(11, 21, 29), "The file could not be written");
  EXPECT_EQ(f.h.Text(12, 21, 34), "the name holds a control character");
  EXPECT_EQ(f.h.fe.KeysLeft(), 0u);
}

// The text of a file is UTF-8 (the part number's code page 437 0xE6 is
// the micro sign, U+00B5), or code page 437 as it is stored when asked.
TEST(OutputFile, AFileIsUtf8UnlessCodePage437IsAsked) {
  for (bool cp437 : {false, true}) {
    Output f(0);
    f.Add(testsupport::CoreBuilder("\xE6" "-CORE").Ae(5).Form(6));
    f.Open().output.filesInCp437 = cp437;
    EXPECT_TRUE(f.Menu(state::OutputScope::kCoreList, {"6", Quoted("u.csv"), "Enter", "1"}));
    const std::string text = ReadFile(f.File("U.CSV"));
    EXPECT_EQ(text.rfind(cp437 ? "\"\xE6-CORE\"," : "\"\xC2\xB5-CORE\",", 0), 0u) << text;
  }
}

}  // namespace
