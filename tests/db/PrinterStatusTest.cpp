// The printer readiness question, asked of the printer ports' status.
#include <gtest/gtest.h>

#include "db/Status.h"

namespace {

TEST(PrinterNotReady, FollowsTheStatusBitsOfTheConfiguredPort) {
  const struct {
    const char* what;
    pc::PrinterCondition condition;
    bool notReady;
  } cases[] = {
      {"selected and idle", {}, false},
      {"busy but selected", {true, false, false, false, true}, false},
      {"switched off or deselected", {false, false, false, false, false}, true},
      {"paper out while selected", {true, false, false, true, false}, true},
      {"time-out", {true, true, false, false, false}, true},
      {"I/O error", {true, false, true, false, false}, true},
  };
  for (const auto& c : cases) {
    for (int port = 0; port < 3; ++port) {
      pc::Printer printer;
      printer.Port(port).condition = c.condition;
      const char* device = port == 0 ? "LPT1:" : port == 1 ? "LPT2:" : "LPT3:";
      EXPECT_EQ(db::PrinterNotReady(printer, device), c.notReady) << c.what << " on " << device;
      // The other ports are untouched and ready.
      const char* other = port == 0 ? "LPT2:" : "LPT1:";
      EXPECT_FALSE(db::PrinterNotReady(printer, other)) << c.what << " on " << other;
    }
  }
}

TEST(PrinterNotReady, StatusByteHasTheBiosLayout) {
  pc::Printer printer;
  EXPECT_EQ(printer.Status(0), 0x90);  // selected, not busy
  printer.Port(1).condition = {false, true, true, true, true};
  EXPECT_EQ(printer.Status(1), 0x29);  // time-out, error, paper out; busy, not selected
}

}  // namespace
