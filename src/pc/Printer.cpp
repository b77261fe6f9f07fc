// Printer ports and their BIOS status byte.
#include "pc/Printer.h"

#include <algorithm>

namespace pc {

PrinterPort& Printer::Port(int port) { return ports_[static_cast<size_t>(std::clamp(port, 0, kPorts - 1))]; }

const PrinterPort& Printer::Port(int port) const {
  return ports_[static_cast<size_t>(std::clamp(port, 0, kPorts - 1))];
}

uint8_t Printer::Status(int port) const {
  const PrinterCondition& c = Port(port).condition;
  uint8_t s = 0;
  if (c.timeOut) s |= 0x01;
  if (c.ioError) s |= 0x08;
  if (c.selected) s |= 0x10;
  if (c.outOfPaper) s |= 0x20;
  if (!c.busy) s |= 0x80;
  return s;
}

}  // namespace pc
