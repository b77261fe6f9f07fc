// The PC's three parallel printer ports, LPT1 to LPT3: byte sinks that
// answer a status the way the printer BIOS reports it.
//
// The status byte (bit 0 time-out, bit 3 I/O error, bit 4 selected, bit 5
// out of paper, bit 6 acknowledge, bit 7 not busy) is built from the port's
// condition, so the program asks its readiness question exactly as on the PC.
// Where the bytes go, and what condition a port is in, is set from outside
// the model; a port starts selected and ready.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc {

struct PrinterCondition {
  bool selected = true;     // the printer is on line
  bool timeOut = false;     // the last transfer timed out
  bool ioError = false;     // the printer reports an error
  bool outOfPaper = false;  // the paper has run out
  bool busy = false;        // the printer cannot take a byte now
};

struct PrinterPort {
  PrinterCondition condition;
  std::string received;  // the bytes the program has sent to the port
};

class Printer {
 public:
  static constexpr int kPorts = 3;

  // Port 0-2 (LPT1-LPT3); other numbers are clamped into the range.
  PrinterPort& Port(int port);
  const PrinterPort& Port(int port) const;

  // The BIOS status byte of a port.
  uint8_t Status(int port) const;

 private:
  std::array<PrinterPort, kPorts> ports_{};
};

}  // namespace pc
