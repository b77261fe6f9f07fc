// Printer destinations: which kind a setting names, the status of a port,
// and every sink against real files, devices and a stand-in lp.
#include "output/Destinations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FixtureDb.h"
#include "output/Lp.h"
#include "output/Sink.h"
#include "OutputTestSupport.h"

namespace {

namespace fs = std::filesystem;
using output::Destination;
using Kind = output::Destination::Kind;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ResolveDestination, TheSettingNamesAQueueADeviceOrAFile) {
  testsupport::FixtureDb scratch;
  const std::string file = (scratch.Dir() / "lpt1.prn").string();
  const struct {
    std::string setting;
    Kind kind;
    std::string target;
  } cases[] = {{"cups:office", Kind::kCups, "office"},
               {"cups:", Kind::kNone, ""},
               {"/dev/null", Kind::kDevice, "/dev/null"},
               {"/dev/full", Kind::kDevice, "/dev/full"},
               {file, Kind::kFile, file},
               {"relative.prn", Kind::kFile, "relative.prn"}};
  for (const auto& c : cases) {
    const Destination d = output::ResolveDestination(c.setting, 0);
    EXPECT_EQ(d.kind, c.kind) << c.setting;
    EXPECT_EQ(d.target, c.target) << c.setting;
  }
  // No setting: the port's own device when there is one, else no printer.
  for (int port = 0; port < 3; ++port) {
    const std::string device = "/dev/lp" + std::to_string(port);
    const Destination d = output::ResolveDestination("", port);
    if (fs::is_character_file(device)) {
      EXPECT_EQ(d.kind, Kind::kDevice);
      EXPECT_EQ(d.target, device);
    } else {
      EXPECT_EQ(d.kind, Kind::kNone) << device;
    }
  }
}

TEST(PrinterSettings, TheEnvironmentSetsEachPort) {
  setenv("CORVANE_LPT2", "cups:lab", 1);
  unsetenv("CORVANE_LPT1");
  unsetenv("CORVANE_LPT3");
  const output::PrinterSettings s = output::PrinterSettingsFromEnvironment();
  unsetenv("CORVANE_LPT2");
  EXPECT_EQ(s.dest[0], "");
  EXPECT_EQ(s.dest[1], "cups:lab");
  EXPECT_EQ(s.dest[2], "");
}

TEST(BiosStatusFromLp, TheActiveLowLinesAreTurnedOver) {
  // The status register: bit 7 not busy, 6 acknowledge (low active), 5 paper
  // out, 4 selected, 3 error (low active).
  const struct {
    int lp;
    int bios;
    const char* what;
  } cases[] = {{0xD8, 0x90, "ready: not busy, selected, no error, no acknowledge"},
               {0x98, 0xD0, "acknowledging"},
               {0xF8, 0xB0, "paper out"},
               {0xD0, 0x98, "error line active"},
               {0xC8, 0x80, "not selected"},
               {0x58, 0x10, "busy"},
               {0xDF, 0x90, "the low bits are not part of the status"}};
  for (const auto& c : cases) EXPECT_EQ(output::BiosStatusFromLp(c.lp), c.bios) << c.what;
}

TEST(PortStatus, EachKindOfDestinationAnswers) {
  output::DeviceStatus reply;
  std::string asked;
  const output::DeviceStatusSource fake = [&](const std::string& device) {
    asked = device;
    return reply;
  };
  EXPECT_EQ(output::PortStatus({Kind::kNone, ""}, fake), 0x00);
  EXPECT_EQ(output::PortStatus({Kind::kCups, "q"}, fake), 0x90);
  EXPECT_EQ(output::PortStatus({Kind::kFile, "f"}, fake), 0x90);
  EXPECT_EQ(asked, "");  // only devices are asked
  reply = {output::DeviceStatus::Answer::kStatus, 0xF8};
  EXPECT_EQ(output::PortStatus({Kind::kDevice, "/dev/lp1"}, fake), 0xB0);
  EXPECT_EQ(asked, "/dev/lp1");
  reply = {output::DeviceStatus::Answer::kNoStatus, 0};
  EXPECT_EQ(output::PortStatus({Kind::kDevice, "/dev/lp1"}, fake), 0x90);
  reply = {output::DeviceStatus::Answer::kCannotOpen, 0};
  EXPECT_EQ(output::PortStatus({Kind::kDevice, "/dev/lp1"}, fake), 0x08);
}

TEST(LinuxDeviceStatus, ADeviceThatIsNoParallelPortHasNoStatus) {
  EXPECT_EQ(output::LinuxDeviceStatus("/dev/null").answer, output::DeviceStatus::Answer::kNoStatus);
  EXPECT_EQ(output::LinuxDeviceStatus("/nonexistent/lp9").answer, output::DeviceStatus::Answer::kCannotOpen);
}

TEST(Sinks, AFilePrinterAppendsJobAfterJob) {
  testsupport::FixtureDb scratch;
  const fs::path file = scratch.Dir() / "lpt1.prn";
  for (const char* job : {"first\r\n", "second\r\n"}) {
    std::string error;
    auto sink = output::OpenDestination({Kind::kFile, file.string()}, &error);
    ASSERT_TRUE(sink) << error;
    EXPECT_TRUE(sink->Write(job));
    EXPECT_TRUE(sink->Close());
  }
  EXPECT_EQ(ReadAll(file), "first\r\nsecond\r\n");
}

// Over-writing empties a file when the job writes or closes, not when it is
// opened; a job given up before its first byte leaves the file as it was,
// and a file created for it is removed. After a byte, giving up is closing.
TEST(Sinks, AnOutputFileGivenUpBeforeItsFirstByteIsLeftAsItWas) {
  testsupport::FixtureDb scratch;
  const fs::path file = scratch.Dir() / "OUT.TXT";
  auto open = [&](output::FileMode mode) {
    std::string error;
    auto sink = output::OpenFileSink(file.string(), mode, &error);
    EXPECT_TRUE(sink) << error;
    return sink;
  };
  EXPECT_TRUE(open(output::FileMode::kCreate)->Abandon());
  EXPECT_FALSE(fs::exists(file));

  scratch.WriteRaw("OUT.TXT", std::string("old\r\n"));
  for (auto mode : {output::FileMode::kCreate, output::FileMode::kAppend}) {
    auto sink = open(mode);
    EXPECT_EQ(ReadAll(file), "old\r\n");  // opening alone empties nothing
    EXPECT_TRUE(sink->Abandon());
    EXPECT_EQ(ReadAll(file), "old\r\n");
  }
  auto empty = open(output::FileMode::kCreate);
  EXPECT_TRUE(empty->Close());  // a finished job of no bytes over-writes too
  EXPECT_EQ(ReadAll(file), "");

  scratch.WriteRaw("OUT.TXT", std::string("old\r\n"));
  auto written = open(output::FileMode::kCreate);
  output::WidthSink wide(*written, 80);
  EXPECT_TRUE(wide.Write("new\r\n"));
  EXPECT_TRUE(wide.Abandon());
  EXPECT_EQ(ReadAll(file), "new\r\n");
  EXPECT_FALSE(wide.Write("more"));  // closed
}

TEST(Sinks, AWriteToAFullDeviceIsReported) {
  std::string error;
  auto sink = output::OpenDestination({Kind::kDevice, "/dev/full"}, &error);
  ASSERT_TRUE(sink) << error;
  EXPECT_FALSE(sink->Write("\x1B\x0F\r\n"));
  EXPECT_NE(sink->Error(), "");
  EXPECT_FALSE(sink->Close());
}

TEST(Sinks, AFileThatCannotBeCreatedIsReported) {
  testsupport::FixtureDb scratch;
  std::string error;
  EXPECT_FALSE(output::OpenFileSink((scratch.Dir() / "no-such-folder" / "X.TXT").string(),
                                    output::FileMode::kCreate, &error));
  EXPECT_NE(error, "");
}

TEST(Sinks, AReadOnlyFolderIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
  testsupport::FixtureDb scratch;
  std::string error;
  const fs::path locked = scratch.Dir() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  // The file is created at its first byte: that is where the folder says no.
  auto sink = output::OpenFileSink((locked / "X.TXT").string(), output::FileMode::kCreate, &error);
  ASSERT_TRUE(sink) << error;
  EXPECT_FALSE(sink->Write("x"));
  EXPECT_EQ(sink->Error(), "Permission denied");
  EXPECT_FALSE(sink->Close());
  fs::permissions(locked, fs::perms::owner_all);
}

TEST(Sinks, ALineWidthBreaksBeforeTheCharacterPastIt) {
  output::StringSink inner;
  output::WidthSink sink(inner, 4);
  EXPECT_TRUE(sink.Write("abcd\r\n"));     // exactly the width: no extra break
  EXPECT_TRUE(sink.Write("abcdef\r\n"));   // one break, before "e"
  EXPECT_TRUE(sink.Write("\x0C" "ab"));    // a control code takes no column
  EXPECT_TRUE(sink.Write("cde"));          // the count goes on across writes
  EXPECT_TRUE(sink.Close());
  EXPECT_EQ(inner.Bytes(), "abcd\r\nabcd\r\nef\r\n\x0C" "abcd\r\ne");
}

TEST(Sinks, ACupsQueueGetsTheJobThroughLpWithTheQueueAsOneArgument) {
  output_test::StandInLp lp;
  std::string error;
  // A queue name a shell would take apart: here it is one argument.
  auto sink = output::OpenDestination({Kind::kCups, "office; touch pwned"}, &error);
  ASSERT_TRUE(sink) << error;
  EXPECT_TRUE(sink->Write(std::string("\x1B\x0F\r\nbytes\0\xFF\r\n", 13)));
  EXPECT_TRUE(sink->Close());
  EXPECT_EQ(lp.Args(), "-d\noffice; touch pwned\n-o\nraw\n");
  EXPECT_EQ(lp.Input(), std::string("\x1B\x0F\r\nbytes\0\xFF\r\n", 13));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Sinks, AFailedLpIsReportedWhenTheJobCloses) {
  output_test::StandInLp lp;
  setenv("LP_EXIT", "1", 1);
  std::string error;
  auto sink = output::OpenDestination({Kind::kCups, "office"}, &error);
  ASSERT_TRUE(sink) << error;
  sink->Write("job\r\n");
  EXPECT_FALSE(sink->Close());
  EXPECT_EQ(sink->Error(), "lp did not accept the job");
}

// lp's own message is the error, so the failure box says why.
TEST(Sinks, LpsOwnMessageIsTheError) {
  output_test::StandInLp lp;
  for (const auto& [said, error] : {std::pair{"lp: The printer or class does not exist.",
                                              "lp: The printer or class does not exist."},
                                    std::pair{"  no queue  ", "lp: no queue"}}) {
    setenv("LP_ERROR", said, 1);
    std::string openError;
    auto sink = output::OpenDestination({Kind::kCups, "nowhere"}, &openError);
    ASSERT_TRUE(sink) << openError;
    sink->Write("job\r\n");
    EXPECT_FALSE(sink->Close());
    EXPECT_EQ(sink->Error(), error);
  }
}

// An lp that never ends is not waited on for ever: the bound
// (CORVANE_LP_TIMEOUT, here 1 s) after the job's last byte, or while lp takes
// none of a job larger than the pipe holds; then lp is ended (it ignores
// SIGTERM: SIGKILL) and the job fails saying so.
TEST(Sinks, AnLpThatNeverEndsIsEndedAfterTheBoundAndTheJobFails) {
  const struct {
    const char* hang;
    size_t bytes;
    bool writeFails;
  } cases[] = {{"after", 5, false}, {"before", 5, false}, {"before", 1 << 20, true}};
  for (const auto& c : cases) {
    output_test::StandInLp lp;
    setenv("LP_HANG", c.hang, 1);
    setenv("CORVANE_LP_TIMEOUT", "1", 1);
    std::string error;
    auto sink = output::OpenDestination({Kind::kCups, "office"}, &error);
    ASSERT_TRUE(sink) << error;
    EXPECT_EQ(sink->Write(std::string(c.bytes, 'x')), !c.writeFails) << c.hang << c.bytes;
    EXPECT_FALSE(sink->Close()) << c.hang << c.bytes;
    EXPECT_EQ(sink->Error(), "lp did not finish within 1 s and was stopped") << c.hang << c.bytes;
  }
}

TEST(LpTimeout, ThirtySecondsUnlessTheEnvironmentSetsWholeSeconds) {
  const struct {
    const char* value;
    long long ms;
  } cases[] = {{nullptr, 30000}, {"5", 5000}, {"3600", 3600000}, {"0", 30000}, {"3601", 30000},
               {"2.5", 30000}, {"", 30000},  {"x", 30000}};
  for (const auto& c : cases) {
    if (c.value) setenv("CORVANE_LP_TIMEOUT", c.value, 1);
    else unsetenv("CORVANE_LP_TIMEOUT");
    EXPECT_EQ(output::LpTimeout().count(), c.ms) << (c.value ? c.value : "unset");
  }
  unsetenv("CORVANE_LP_TIMEOUT");
}

TEST(Sinks, NoLpOnThePathIsReported) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  testsupport::FixtureDb empty;
  setenv("PATH", empty.Dir().string().c_str(), 1);
  std::string error;
  auto sink = output::OpenDestination({Kind::kCups, "office"}, &error);
  bool reported = !sink;
  if (sink) {
    sink->Write("job\r\n");
    reported = !sink->Close();
  }
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(reported);
}

}  // namespace
