// Printer destinations: settings, readiness and opening.
#include "output/Destinations.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "output/OutputNames.h"

namespace output {

namespace {

bool IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

constexpr const char* kCupsPrefix = "cups:";
constexpr const char* kPdfPrefix = "pdf:";
constexpr const char* kPrintPrefix = "print:";

// The rest of `setting` after `prefix`, when it starts with it.
std::optional<std::string> After(const std::string& setting, const char* prefix) {
  if (setting.rfind(prefix, 0) != 0) return std::nullopt;
  return setting.substr(std::strlen(prefix));
}

}  // namespace

PrinterSettings PrinterSettingsFromEnvironment() {
  PrinterSettings s;
  for (int port = 0; port < 3; ++port) {
    const std::string name = "CORVANE_LPT" + std::to_string(port + 1);
    if (const char* v = std::getenv(name.c_str())) s.dest[static_cast<size_t>(port)] = v;
  }
  if (const char* v = std::getenv("CORVANE_PAPER")) s.paper = v;
  return s;
}

Destination ResolveDestination(const std::string& setting, int port) {
  if (setting.empty()) {
    const std::string device = "/dev/lp" + std::to_string(port);
    if (IsCharacterDevice(device)) return {Destination::Kind::kDevice, device};
    return {};
  }
  const struct {
    const char* prefix;
    Destination::Kind kind;
  } named[] = {{kCupsPrefix, Destination::Kind::kCups},
               {kPdfPrefix, Destination::Kind::kPdf},
               {kPrintPrefix, Destination::Kind::kPrint}};
  for (const auto& n : named) {
    if (const auto target = After(setting, n.prefix)) {
      if (target->empty()) return {};
      return {n.kind, *target};
    }
  }
  if (IsCharacterDevice(setting)) return {Destination::Kind::kDevice, setting};
  return {Destination::Kind::kFile, setting};
}

Destination ResolveDestination(const PrinterSettings& settings, int port, int printerModel) {
  Destination d = ResolveDestination(settings.dest[static_cast<size_t>(port)], port);
  const std::optional<Paper> paper = PaperNamed(settings.paper);
  d.pdf.paper = paper ? *paper : PaperOfLocale();
  d.pdf.model = printerModel == 2 ? PrinterModel::kProprinter : PrinterModel::kEpson;
  return d;
}

DeviceStatus LinuxDeviceStatus(const std::string& device) {
  const int fd = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  int status = 0;
  DeviceStatus answer;
  if (::ioctl(fd, LPGETSTATUS, &status) == 0) {
    answer.answer = DeviceStatus::Answer::kStatus;
    answer.lpStatus = status;
  } else {
    answer.answer = DeviceStatus::Answer::kNoStatus;
  }
  ::close(fd);
  return answer;
}

uint8_t BiosStatusFromLp(int lpStatus) {
  return static_cast<uint8_t>((lpStatus & 0xF8) ^ (LP_PERRORP | LP_PACK));
}

uint8_t PortStatus(const Destination& dest, const DeviceStatusSource& status) {
  constexpr uint8_t kReady = 0x90;        // selected, not busy
  constexpr uint8_t kNoPrinter = 0x00;    // not selected
  constexpr uint8_t kUnreachable = 0x08;  // I/O error, not selected
  switch (dest.kind) {
    case Destination::Kind::kNone: return kNoPrinter;
    case Destination::Kind::kCups:
    case Destination::Kind::kFile:
    case Destination::Kind::kPdf:
    case Destination::Kind::kPrint: return kReady;
    case Destination::Kind::kDevice: {
      const DeviceStatus s = status ? status(dest.target) : LinuxDeviceStatus(dest.target);
      if (s.answer == DeviceStatus::Answer::kCannotOpen) return kUnreachable;
      if (s.answer == DeviceStatus::Answer::kNoStatus) return kReady;
      return BiosStatusFromLp(s.lpStatus);
    }
  }
  return kNoPrinter;
}

std::string RefusedDestinationReason(const Destination& dest, const std::filesystem::path& dataFolder) {
  if (dest.kind != Destination::Kind::kFile && dest.kind != Destination::Kind::kPdf) return {};
  return DatabaseFileReason(dest.target, dataFolder);
}

std::unique_ptr<Sink> OpenDestination(const Destination& dest, std::string* error,
                                      const std::filesystem::path& dataFolder) {
  if (std::string why = RefusedDestinationReason(dest, dataFolder); !why.empty()) {
    if (error) *error = std::move(why);
    return nullptr;
  }
  switch (dest.kind) {
    case Destination::Kind::kNone:
      if (error) *error = "no printer";
      return nullptr;
    case Destination::Kind::kCups: return OpenLpSink(dest.target, error);
    case Destination::Kind::kDevice: {
      const int fd = ::open(dest.target.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
      }
      return std::make_unique<FdSink>(fd);
    }
    case Destination::Kind::kFile: return OpenFileSink(dest.target, FileMode::kAppend, error, dataFolder);
    case Destination::Kind::kPdf: return OpenPdfFileSink(dest.target, dest.pdf, dataFolder);
    case Destination::Kind::kPrint: return OpenPdfPrintSink(dest.target, dest.pdf);
  }
  return nullptr;
}

}  // namespace output
