// The printer ports on this platform. Each of LPT1-LPT3 maps to a
// destination, set by CORVANE_LPT1..3 or --lpt1..3=DEST:
//
//   cups:QUEUE    the CUPS queue QUEUE, through `lp -d QUEUE -o raw`
//   pdf:FILE      each job as a PDF document, as the printer would have
//                 printed it: the run's first job writes FILE, later ones
//                 FILE-2.pdf, FILE-3.pdf, ...
//   print:QUEUE   each job as a PDF document through `lp -d QUEUE`, for any
//                 CUPS printer
//   a character device (/dev/lp0)   written directly; its readiness is the
//                 parallel port's status (LPGETSTATUS)
//   any other path                  a file, created or appended to
//
// With no setting, LPTn is /dev/lp(n-1) when that device exists; otherwise
// the port has no printer.
#pragma once

#include <array>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "output/PdfSink.h"
#include "output/Sink.h"

namespace output {

struct Destination {
  enum class Kind { kNone, kCups, kDevice, kFile, kPdf, kPrint };
  Destination() = default;
  Destination(Kind k, std::string t, PdfOptions p = {}) : kind(k), target(std::move(t)), pdf(p) {}

  Kind kind = Kind::kNone;
  std::string target;  // the queue, the device or the file
  PdfOptions pdf;      // kPdf and kPrint: the paper, and the printer the bytes are for
};

// The settings as given, one per port; empty means "the default". The
// paper of the PDF destinations: "letter", "a4", or empty for the locale's.
struct PrinterSettings {
  std::array<std::string, 3> dest;
  std::string paper;
};

// CORVANE_LPT1..CORVANE_LPT3 and CORVANE_PAPER from the environment.
PrinterSettings PrinterSettingsFromEnvironment();

// The destination of `port` (0-2) under `setting` (empty: the default).
Destination ResolveDestination(const std::string& setting, int port);

// The destination of `port` under `settings`, with the paper they name
// (else the locale's, PaperOfLocale) and the printer the program prints
// for (`printerModel` 2: the IBM Proprinter, otherwise the Epson).
Destination ResolveDestination(const PrinterSettings& settings, int port, int printerModel);

// What a device answers about its readiness.
struct DeviceStatus {
  enum class Answer { kCannotOpen, kNoStatus, kStatus };
  Answer answer = Answer::kCannotOpen;
  int lpStatus = 0;  // with kStatus: the port's status register as LPGETSTATUS gives it
};
using DeviceStatusSource = std::function<DeviceStatus(const std::string& device)>;

// The Linux parallel-port driver's answer for `device`: opened without
// blocking, then LPGETSTATUS. A character device that is not a parallel port
// (no such request) answers kNoStatus.
DeviceStatus LinuxDeviceStatus(const std::string& device);

// The status register as the PC's printer BIOS reports it: the register's
// acknowledge and error lines are active low, the BIOS byte has them set
// when active (bit 3 I/O error, bit 6 acknowledge); bit 4 selected, bit 5
// out of paper and bit 7 not busy pass as they are; the BIOS time-out bit 0
// is never set here.
uint8_t BiosStatusFromLp(int lpStatus);

// The BIOS status byte the port shows for `dest`: a port without printer
// is not selected; a CUPS queue, a file, a PDF destination and a device
// without status are ready (lp and the writes report what goes wrong); a
// device that cannot be opened is not selected and reports an I/O error.
uint8_t PortStatus(const Destination& dest, const DeviceStatusSource& status);

// Empty when a job may go to `dest`; otherwise why not: a file or PDF
// destination that is a database file of `dataFolder` (see OutputNames.h).
std::string RefusedDestinationReason(const Destination& dest, const std::filesystem::path& dataFolder);

// Opens the destination for one job; nullptr with `error` set when it
// cannot be opened, or when it is a database file of `dataFolder`.
std::unique_ptr<Sink> OpenDestination(const Destination& dest, std::string* error,
                                      const std::filesystem::path& dataFolder = {});

}  // namespace output
