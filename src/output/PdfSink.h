// Printing to PDF: a sink that collects a job's printer bytes and, when the
// job closes, renders them as the printer would have printed them
// (EscpPages) into a PDF document (RenderPdf), then writes it to a file or
// hands it to `lp -d QUEUE` (without -o raw, so any CUPS printer prints
// it). A job that wrote nothing makes no document; one given up before its
// first byte leaves nothing behind.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "output/EscpPages.h"
#include "output/Sink.h"

namespace output {

struct PdfOptions {
  Paper paper = Paper::kLetter;
  PrinterModel model = PrinterModel::kEpson;
};

// "letter" or "a4" (any case); nothing for any other text.
std::optional<Paper> PaperNamed(std::string_view name);

// The paper of the locale's LC_PAPER category: the locale named by LC_ALL,
// else LC_PAPER, else LANG (the first of them set and not empty). Letter
// unless that locale is installed and its paper is 297 mm high (A4); the
// C and POSIX locales are Letter.
Paper PaperOfLocale();

// The file the `job`-th PDF job of a run writes (counted from 1): the first
// writes `file` itself, later ones put "-N" before the extension
// ("out.pdf" -> "out-2.pdf"), or add "-N.pdf" to a name without one.
std::string PdfJobPath(const std::string& file, int job);

// A PDF file for each job: the run's jobs to the same `file` are counted,
// so that the first writes `file` and later ones PdfJobPath's names. The
// file is over-written, and only an ordinary file (or a new one) is; never a
// database file of `dataFolder` (see OutputNames.h).
std::unique_ptr<Sink> OpenPdfFileSink(const std::string& file, const PdfOptions& options,
                                      const std::filesystem::path& dataFolder = {});

// The job's PDF through `lp -d queue`, run directly (never through a shell);
// lp's own message is the job's error when it fails.
std::unique_ptr<Sink> OpenPdfPrintSink(const std::string& queue, const PdfOptions& options);

// Runs `lp -d queue`, its input `document`; false with `error` set to lp's
// own message (its standard error, first line) when lp fails.
bool SendToLp(const std::string& queue, std::string_view document, std::string& error);

}  // namespace output
