// The PDF destinations: the documents read back with poppler's tools, the
// names of a run's jobs, the paper, and lp as a stand-in records it.
#include "output/PdfSink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include "FixtureDb.h"
#include "output/Destinations.h"
#include "output/PdfPages.h"
#include "OutputTestSupport.h"

namespace {

namespace fs = std::filesystem;
using output::Destination;
using output::Paper;

// The standard output of a shell command line (the tests' own tools only).
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// One job to `setting`'s destination (LPT1), the error if it failed.
std::string PrintJob(const std::string& setting, const std::string& bytes) {
  output::PrinterSettings settings;
  settings.dest[0] = setting;
  settings.paper = "letter";
  std::string error;
  auto sink = output::OpenDestination(output::ResolveDestination(settings, 0, 1), &error);
  if (!sink) return error;
  sink->Write(bytes);
  return sink->Close() ? "" : sink->Error();
}

TEST(PdfJobPath, LaterJobsNumberTheNameBeforeItsExtension) {
  const struct {
    std::string file;
    int job;
    std::string path;
  } cases[] = {{"out.pdf", 1, "out.pdf"},         {"out.pdf", 2, "out-2.pdf"},
               {"dir/out.pdf", 12, "dir/out-12.pdf"}, {"/a.b/list", 3, "/a.b/list-3.pdf"},
               {"jobs.PDF", 2, "jobs-2.PDF"},     {"x.tar.pdf", 2, "x.tar-2.pdf"}};
  for (const auto& c : cases) EXPECT_EQ(output::PdfJobPath(c.file, c.job), c.path) << c.file << " " << c.job;
}

TEST(PaperNamed, LetterOrA4InAnyCase) {
  EXPECT_EQ(output::PaperNamed("letter"), Paper::kLetter);
  EXPECT_EQ(output::PaperNamed("A4"), Paper::kA4);
  EXPECT_EQ(output::PaperNamed("a4"), Paper::kA4);
  EXPECT_EQ(output::PaperNamed("Letter"), Paper::kLetter);
  EXPECT_EQ(output::PaperNamed("legal"), std::nullopt);
  EXPECT_EQ(output::PaperNamed(""), std::nullopt);
}

// The locale's variables, set for one case and put back afterwards.
struct LocaleVars {
  const char* names[4] = {"LC_ALL", "LC_PAPER", "LANG", "LOCPATH"};
  std::optional<std::string> old[4];
  LocaleVars() {
    for (int i = 0; i < 4; ++i)
      if (const char* v = std::getenv(names[i])) old[i] = v;
  }
  ~LocaleVars() {
    for (int i = 0; i < 4; ++i) old[i] ? setenv(names[i], old[i]->c_str(), 1) : unsetenv(names[i]);
  }
  void Set(const char* all, const char* paper, const char* lang) {
    const char* values[3] = {all, paper, lang};
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
  }
};

TEST(PaperOfLocale, TheLocalesPaperElseLetter) {
  LocaleVars vars;
  testsupport::FixtureDb locales;
  setenv("LOCPATH", locales.Dir().string().c_str(), 1);
  for (const char* name : {"de_DE", "en_US"}) {
    const std::string cmd = "localedef -i " + std::string(name) + " -f UTF-8 " +
                            (locales.Dir() / (std::string(name) + ".UTF-8")).string() + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(locales.Dir() / (std::string(name) + ".UTF-8") / "LC_PAPER"))
      GTEST_SKIP() << "localedef cannot make " << name;
  }
  const struct {
    const char *all, *paper, *lang;
    Paper expected;
  } cases[] = {{nullptr, nullptr, nullptr, Paper::kLetter},
               {nullptr, nullptr, "C", Paper::kLetter},
               {nullptr, nullptr, "C.UTF-8", Paper::kLetter},  // glibc's C locale says A4
               {"POSIX", nullptr, nullptr, Paper::kLetter},
               {nullptr, nullptr, "xx_YY.UTF-8", Paper::kLetter},  // not installed
               {nullptr, nullptr, "de_DE.UTF-8", Paper::kA4},
               {nullptr, nullptr, "en_US.UTF-8", Paper::kLetter},
               {nullptr, "de_DE.UTF-8", "en_US.UTF-8", Paper::kA4},
               {nullptr, "", "de_DE.UTF-8", Paper::kA4},
               {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", Paper::kLetter}};
  for (const auto& c : cases) {
    vars.Set(c.all, c.paper, c.lang);
    EXPECT_EQ(output::PaperOfLocale(), c.expected)
        << (c.all ? c.all : "-") << " " << (c.paper ? c.paper : "-") << " " << (c.lang ? c.lang : "-");
  }
  // A paper the settings name wins over the locale's.
  vars.Set(nullptr, nullptr, "de_DE.UTF-8");
  output::PrinterSettings s;
  s.dest[0] = "pdf:x.pdf";
  EXPECT_EQ(output::ResolveDestination(s, 0, 1).pdf.paper, Paper::kA4);
  s.paper = "letter";
  EXPECT_EQ(output::ResolveDestination(s, 0, 1).pdf.paper, Paper::kLetter);
}

TEST(ResolveDestination, PdfAndPrintNameAFileAndAQueue) {
  const struct {
    std::string setting;
    Destination::Kind kind;
    std::string target;
  } cases[] = {{"pdf:out.pdf", Destination::Kind::kPdf, "out.pdf"},
               {"pdf:/tmp/a b.pdf", Destination::Kind::kPdf, "/tmp/a b.pdf"},
               {"print:office", Destination::Kind::kPrint, "office"},
               {"pdf:", Destination::Kind::kNone, ""},
               {"print:", Destination::Kind::kNone, ""}};
  for (const auto& c : cases) {
    const Destination d = output::ResolveDestination(c.setting, 0);
    EXPECT_EQ(d.kind, c.kind) << c.setting;
    EXPECT_EQ(d.target, c.target) << c.setting;
  }
  output::PrinterSettings s;
  s.dest[1] = "print:lab";
  EXPECT_EQ(output::ResolveDestination(s, 1, 2).pdf.model, output::PrinterModel::kProprinter);
  EXPECT_EQ(output::ResolveDestination(s, 1, 1).pdf.model, output::PrinterModel::kEpson);
  EXPECT_EQ(output::PortStatus(output::ResolveDestination(s, 1, 1), nullptr), 0x90);
}

// The first job of the run writes the file, later ones the numbered names;
// a job given up, or one that wrote nothing, makes no document.
TEST(PdfFileSink, EachJobOfTheRunIsADocumentOfItsOwn) {
  testsupport::FixtureDb dir;
  const std::string file = (dir.Dir() / "jobs.pdf").string();
  EXPECT_EQ(PrintJob("pdf:" + file, "first\r\n"), "");
  {
    std::string error;
    auto sink = output::OpenDestination(output::ResolveDestination("pdf:" + file, 0), &error);
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->Abandon());
    sink = output::OpenDestination(output::ResolveDestination("pdf:" + file, 0), &error);
    EXPECT_TRUE(sink->Close());
  }
  EXPECT_EQ(PrintJob("pdf:" + file, "second\r\n"), "");
  EXPECT_EQ(PrintJob("pdf:" + file, "third\r\n"), "");
  const struct {
    const char* name;
    const char* text;
  } written[] = {{"jobs.pdf", "first"}, {"jobs-2.pdf", "second"}, {"jobs-3.pdf", "third"}};
  for (const auto& w : written) {
    const std::string pdf = output_test::ReadFile(dir.Dir() / w.name);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << w.name;
    if (Have("pdftotext")) {
      EXPECT_EQ(Output("pdftotext " + (dir.Dir() / w.name).string() + " - | head -1"), std::string(w.text) + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(dir.Dir() / "jobs-4.pdf"));
}

TEST(PdfFileSink, AFifoOrAMissingFolderIsReportedNotWaitedOn) {
  testsupport::FixtureDb dir;
  const fs::path fifo = dir.Dir() / "fifo.pdf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(PrintJob("pdf:" + fifo.string(), "job\r\n").find("not an ordinary file"), std::string::npos);
  EXPECT_NE(PrintJob("pdf:" + (dir.Dir() / "none" / "x.pdf").string(), "job\r\n"), "");
}

// A stand-in lp first on PATH: records its arguments and its input; with
// LP_MESSAGE set it says that on its standard error and fails, as CUPS's lp
// does for a queue it does not know.
struct MessageLp {
  testsupport::FixtureDb dir;
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  MessageLp() {
    const fs::path script = dir.Dir() / "lp";
    std::ofstream(script) << "#!/bin/sh\n"
                             "printf '%s\\n' \"$@\" > \"$LP_RECORD/args\"\n"
                             "cat > \"$LP_RECORD/input\"\n"
                             "if [ -n \"$LP_MESSAGE\" ]; then printf '%s\\n' \"$LP_MESSAGE\" >&2; exit 1; fi\n"
                             "echo 'request id is office-1 (1 file(s))'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (dir.Dir().string() + ":" + oldPath).c_str(), 1);
    setenv("LP_RECORD", dir.Dir().string().c_str(), 1);
  }
  ~MessageLp() {
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("LP_RECORD");
    unsetenv("LP_MESSAGE");
  }
  std::string Args() { return output_test::ReadFile(dir.Dir() / "args"); }
  fs::path Input() { return dir.Dir() / "input"; }
};

TEST(PdfPrintSink, LpGetsThePdfWithTheQueueAsOneArgumentAndNoRaw) {
  MessageLp lp;
  EXPECT_EQ(PrintJob("print:office; touch pwned", "Hello\r\n"), "");
  EXPECT_EQ(lp.Args(), "-d\noffice; touch pwned\n");
  EXPECT_EQ(output_test::ReadFile(lp.Input()).substr(0, 5), "%PDF-");
  if (Have("pdftotext")) {
    EXPECT_EQ(Output("pdftotext " + lp.Input().string() + " -"), "Hello\n\n\f");
  }
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(PdfPrintSink, AFailingLpIsReportedInItsOwnWords) {
  MessageLp lp;
  setenv("LP_MESSAGE", "lp: The printer or class does not exist.", 1);
  EXPECT_EQ(PrintJob("print:nowhere", "job\r\n"), "lp: The printer or class does not exist.");
  unsetenv("LP_MESSAGE");

  const std::string oldPath = std::getenv("PATH");
  testsupport::FixtureDb empty;
  setenv("PATH", empty.Dir().c_str(), 1);
  const std::string error = PrintJob("print:office", "job\r\n");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(error.rfind("lp could not be started", 0), 0u) << error;
}

// The PDF handed to an lp that never ends: ended after the bound, and said.
TEST(PdfPrintSink, AnLpThatNeverEndsIsEndedAndSaid) {
  for (const char* hang : {"before", "after"}) {
    output_test::StandInLp lp;
    setenv("LP_HANG", hang, 1);
    setenv("CORVANE_LP_TIMEOUT", "1", 1);
    auto sink = output::OpenPdfPrintSink("office", {});
    ASSERT_TRUE(sink->Write("page\r\n"));
    EXPECT_FALSE(sink->Close()) << hang;
    EXPECT_EQ(sink->Error(), "lp did not finish within 1 s and was stopped") << hang;
  }
}

// The words where the printer put them: pdftotext's boxes, in points from
// the page's top left.
TEST(RenderPdf, TextIsTextInPlaceAndBitImagesKeepTheirDots) {
  if (!Have("pdftotext") || !Have("pdfimages")) GTEST_SKIP() << "poppler-utils are not installed";
  testsupport::FixtureDb dir;
  const output::PageSize letter = output::SizeOf(Paper::kLetter);
  const std::string job = "ABC DEF \xE6\xF8\r\n\x0F" "GHI JKL\x12\r\n\x1B" "A\x08" "\x1BL" +
                          std::string("\x05\x00", 2) + std::string(5, '\xFF') + "\r\n\x1BL" +
                          std::string("\x05\x00", 2) + std::string(5, '\x81') + "\r\n";
  std::string pdf, error;
  ASSERT_TRUE(output::RenderPdf(output::EscpPages(job, letter, output::PrinterModel::kEpson), letter, pdf, error))
      << error;
  const fs::path file = dir.Dir() / "t.pdf";
  std::ofstream(file, std::ios::binary) << pdf;

  const std::string boxes = Output("pdftotext -bbox " + file.string() + " -");
  const double left = 18, pica = 7.2, condensed = 72 / 17.16;
  const struct {
    const char* word;
    double x;
    double y;
  } words[] = {{"ABC", left, 18},  {"DEF", left + 4 * pica, 18},  {"µ°", left + 8 * pica, 18},
               {"GHI", left, 30}, {"JKL", left + 4 * condensed, 30}};
  for (const auto& w : words) {
    const std::regex re("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" + std::string(w.word) + "<");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, re)) << w.word << "\n" << boxes;
    EXPECT_NEAR(std::stod(m[1]), w.x, 0.2) << w.word;
    EXPECT_NEAR(std::stod(m[2]), w.y, 3.0) << w.word;  // the font's ascent above the 9-pin cell
  }
  // Condensed characters: 17.16 to the inch.
  const std::regex ghi("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>GHI<");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(boxes, m, ghi));
  EXPECT_NEAR(std::stod(m[2]) - std::stod(m[1]), 3 * condensed, 0.2);

  // One picture of the two bands: 5 x 16 dots at 120 x 72 to the inch.
  const std::string list = Output("pdfimages -list " + file.string() + " | tail -n +3");
  EXPECT_TRUE(std::regex_search(list, std::regex("^ +1 +0 +image +5 +16 .* 120 +72 "))) << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 1) << list;
}

}  // namespace
