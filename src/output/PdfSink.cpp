// The PDF sinks: a file per job, or lp.
#include "output/PdfSink.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "output/FdWrite.h"
#include "output/Lp.h"
#include "output/OutputNames.h"
#include "output/PdfPages.h"
#include "output/ReplacementFile.h"
#include "text/Text.h"


namespace output {

std::optional<Paper> PaperNamed(std::string_view name) {
  const std::string upper = text::UpperCase(std::string(name));
  if (upper == "LETTER") return Paper::kLetter;
  if (upper == "A4") return Paper::kA4;
  return std::nullopt;
}

Paper PaperOfLocale() {
  std::string name;
  for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      name = v;
      break;
    }
  }
  if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return Paper::kLetter;
  // The paper category alone is switched to the locale for the question
  // and back (nothing else in the program reads it). glibc's newlocale
  // would do without the switch, but keeps memory it never frees when
  // LOCPATH is set.
  const char* current = ::setlocale(LC_PAPER, nullptr);
  const std::string before = current ? current : "C";
  if (!::setlocale(LC_PAPER, name.c_str())) return Paper::kLetter;
  // glibc answers the paper's height in millimetres in place of a string.
  const auto height = static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo(_NL_PAPER_HEIGHT)));
  ::setlocale(LC_PAPER, before.c_str());
  return height == 297 ? Paper::kA4 : Paper::kLetter;
}

std::string PdfJobPath(const std::string& file, int job) {
  if (job <= 1) return file;
  const std::filesystem::path p(file);
  std::string ext = p.extension().string();
  if (ext.empty()) ext = ".pdf";
  std::filesystem::path out = p;
  out.replace_filename(p.stem().string() + "-" + std::to_string(job) + ext);
  return out.string();
}

namespace {

// The jobs of this run to each PDF file, for the names of the next.
int NextJobNumber(const std::string& file) {
  static std::mutex mutex;
  static std::map<std::string, int> jobs;
  std::lock_guard<std::mutex> lock(mutex);
  return ++jobs[file];
}

// Writes `document` as the file `path` (the file its symbolic links lead
// to): beside it first, then renamed over it, so a document that cannot be
// written whole leaves the old one as it was. What is not an ordinary file
// is refused, never waited on, and so is a database file.
bool WriteFile(const std::string& path, std::string_view document, const std::filesystem::path& dataFolder,
               std::string& error) {
  const std::string name = std::filesystem::path(path).filename().string();
  error = DatabaseFileReason(path, dataFolder);
  if (!error.empty()) return false;
  const std::string target = FollowLinks(path).string();
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    error = name + " is not an ordinary file";
    return false;
  }
  if (exists ? IsDatabaseFile(st, dataFolder) : !DatabaseFileReason(target, dataFolder).empty()) {
    error = name + " is a database file";
    return false;
  }
  ReplacementFile file;
  if (!file.Create(target, exists ? &st : nullptr, error)) {
    error = name + ": " + error;
    return false;
  }
  if (!WriteAll(file.Fd(), document, error)) return false;  // the new file goes with `file`
  if (std::string why = DatabaseFileReason(target, dataFolder); !why.empty()) {
    error = why;
    return false;
  }
  return file.Commit(error);
}

// Collects the job; at Close renders it and hands the document on.
class PdfSink : public Sink {
 public:
  PdfSink(std::string target, PdfOptions options, bool print, std::filesystem::path dataFolder = {})
      : target_(std::move(target)), options_(options), print_(print), dataFolder_(std::move(dataFolder)) {}

 protected:
  bool DoWrite(std::string_view bytes, std::string&) override {
    job_.append(bytes);
    return true;
  }
  bool DoClose(std::string& error) override {
    if (job_.empty()) return true;
    const PageSize size = SizeOf(options_.paper);
    std::string document;
    if (!RenderPdf(EscpPages(job_, size, options_.model), size, document, error)) return false;
    if (print_) return SendToLp(target_, document, error);
    return WriteFile(PdfJobPath(target_, NextJobNumber(target_)), document, dataFolder_, error);
  }
  bool DoAbandon(std::string&) override { return true; }

 private:
  std::string target_;
  PdfOptions options_;
  bool print_;
  std::filesystem::path dataFolder_;
  std::string job_;
};

// The first line of lp's message, without its trailing blanks.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

// A file in memory holding `document`, rewound, for lp's standard input: lp reads it
// at its own pace while its messages are read here, so neither waits on
// the other.
int DocumentFd(std::string_view document, std::string& error) {
  const int fd = ::memfd_create("corvane-print", MFD_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  if (!WriteAll(fd, document, error) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool SendToLp(const std::string& queue, std::string_view document, std::string& error) {
  const int input = DocumentFd(document, error);
  if (input < 0) return false;
  int messages[2];
  if (::pipe2(messages, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    ::close(input);
    return false;
  }
  // Without "-o raw": CUPS prints the PDF on whatever printer the queue has.
  pid_t pid = -1;
  const int rc = SpawnLp(queue, {}, input, messages[1], pid);
  ::close(input);
  ::close(messages[1]);
  // lp has the whole document: it reads it and ends within the bound, or
  // is ended.
  const std::chrono::milliseconds bound = LpTimeout();
  const auto deadline = std::chrono::steady_clock::now() + bound;
  std::string said;
  char buf[512];
  for (;;) {
    struct pollfd p {messages[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(Remaining(deadline).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // the bound passed (or poll failed): the wait below ends it
    const ssize_t n = ::read(messages[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buf, static_cast<size_t>(n));
  }
  ::close(messages[0]);
  if (rc != 0) {
    error = std::string("lp could not be started: ") + std::strerror(rc);
    return false;
  }
  int status = 0;
  if (!WaitForLp(pid, Remaining(deadline), status)) {
    error = LpTimedOutText(bound);
    return false;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = FirstLine(said);
  if (error.empty()) error = "lp did not accept the job";
  return false;
}

std::unique_ptr<Sink> OpenPdfFileSink(const std::string& file, const PdfOptions& options,
                                      const std::filesystem::path& dataFolder) {
  return std::make_unique<PdfSink>(file, options, false, dataFolder);
}

std::unique_ptr<Sink> OpenPdfPrintSink(const std::string& queue, const PdfOptions& options) {
  return std::make_unique<PdfSink>(queue, options, true);
}

}  // namespace output
