// corvane-screens: the catalogue program, which corvane (src/launcher/)
// becomes for everything but a query, with corvane's command line. Reads its
// own GNU-style options, passes the rest of the command line on as the
// DOS-style switches, and runs the catalogue in a terminal, in a window or
// headless from a key script. It answers `query` as corvane does.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/HeadlessFrontend.h"
#include "frontends/terminal/ScreenText.h"
#include "frontends/terminal/TerminalFrontend.h"
#ifdef CORVANE_HAVE_WINDOW
#include "frontends/window/WindowFrontend.h"
#endif
#include "output/Destinations.h"
#include "output/Sink.h"
#include "query/Query.h"
#include "state/App.h"
#include "shell/MainMenu.h"

#if defined(CORVANE_HAVE_WINDOW) || defined(CORVANE_WINDOW_PROGRAM)
#define CORVANE_WINDOW_USAGE "  --ui=window           run in a window of its own, with the PC's look\n"
#else
#define CORVANE_WINDOW_USAGE ""
#endif

namespace {

constexpr const char* kUsage =
    "Usage: corvane [OPTION]... [SWITCH]...\n"
    "Corvane Core Catalogue: magnetic cores and core materials.\n"
    "\n"
    "Options:\n"
    "  --data DIR            the database directory (default: the current directory)\n"
    "  --ui=terminal         run full-screen in this terminal (the default)\n"
    CORVANE_WINDOW_USAGE
    "  --ui=headless         run without a terminal (needs --script)\n"
    "  --script FILE         type the keys of FILE, print the screen as text at each\n"
    "                        Dump and at the end (keys run out or the program\n"
    "                        ends), then exit (implies --ui=headless; FILE '-'\n"
    "                        reads standard input)\n"
    "  --adapter=KIND        headless display: ega, colour (the default) or mono\n"
    "  --lpt1=DEST           where LPT1 prints (also --lpt2, --lpt3; or the\n"
    "                        variables CORVANE_LPT1..3): cups:QUEUE, a printer\n"
    "                        device such as /dev/lp0, a file to append to,\n"
    "                        pdf:FILE (each job a PDF document) or print:QUEUE\n"
    "                        (each job a PDF document through lp -d QUEUE)\n"
    "  --paper=SIZE          the paper of pdf: and print:, letter or a4 (also\n"
    "                        CORVANE_PAPER; default: the locale's LC_PAPER,\n"
    "                        else letter)\n"
    "  --file-charset=SET    the characters of the output menu's files: utf-8\n"
    "                        (the default) or cp437, the PC's code page 437 (or\n"
    "                        the variable CORVANE_FILE_CHARSET); printers always\n"
    "                        get code page 437\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "  corvane query cores|materials [OPTION]...   answers the selection criteria\n"
    "                        without a terminal (corvane query --help)\n"
    "\n"
    "Switches (any case, any order): /BW /BG=n /FG=n /HL=n /Q /IBMPRO /NGP\n"
    "  /LPT2 /LPT3 /NGT /EGA /CGA\n";

struct Options {
  std::string ui = "terminal";
  std::string script;
  std::string data = ".";
  std::string adapter = "colour";
  std::string switches;
  std::string fileCharset = std::getenv("CORVANE_FILE_CHARSET") ? std::getenv("CORVANE_FILE_CHARSET") : "utf-8";
  output::PrinterSettings printers = output::PrinterSettingsFromEnvironment();
};

// Writes `text` to standard output: status 0, or 1 with a message when it
// could not all be written (--help into a full device).
int PrintOut(const char* text) {
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int cause = errno;
  std::cerr << "corvane: the output could not be written" << (cause ? ": " : "")
            << (cause ? std::strerror(cause) : "") << "\n";
  return 1;
}

// Takes the GNU-style options out of argv; the rest forms the switch line.
// Returns -1 to go on, or an exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  auto value = [&](int& i, const std::string& arg, const std::string& name, std::string& out) {
    std::string eq = name + "=";
    if (arg.rfind(eq, 0) == 0) {
      out = arg.substr(eq.size());
      return true;
    }
    if (arg == name && i + 1 < argc) {
      out = argv[++i];
      return true;
    }
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      if (!o.switches.empty()) o.switches += ' ';
      o.switches += arg;
      continue;
    }
    if (arg == "--help") return PrintOut(kUsage);
    if (arg == "--version") return PrintOut("corvane 1.1\n");
    if (value(i, arg, "--data", o.data) || value(i, arg, "--ui", o.ui) ||
        value(i, arg, "--script", o.script) || value(i, arg, "--adapter", o.adapter) ||
        value(i, arg, "--lpt1", o.printers.dest[0]) || value(i, arg, "--lpt2", o.printers.dest[1]) ||
        value(i, arg, "--lpt3", o.printers.dest[2]) || value(i, arg, "--paper", o.printers.paper) ||
        value(i, arg, "--file-charset", o.fileCharset))
      continue;
    std::cerr << "corvane: unknown option '" << arg << "'\n" << kUsage;
    return 2;
  }
  if (!o.script.empty()) o.ui = "headless";
  if (!o.printers.paper.empty() && !output::PaperNamed(o.printers.paper)) {
    std::cerr << "corvane: --paper (or CORVANE_PAPER) must be letter or a4\n" << kUsage;
    return 2;
  }
  if (o.ui != "terminal" && o.ui != "window" && o.ui != "headless") {
    std::cerr << "corvane: --ui must be terminal, window or headless\n" << kUsage;
    return 2;
  }
  if (o.ui == "headless" && o.script.empty()) {
    std::cerr << "corvane: --ui=headless needs --script FILE\n" << kUsage;
    return 2;
  }
  for (char& c : o.fileCharset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (o.fileCharset == "utf8") o.fileCharset = "utf-8";
  if (o.fileCharset != "utf-8" && o.fileCharset != "cp437") {
    std::cerr << "corvane: --file-charset (or CORVANE_FILE_CHARSET) must be utf-8 or cp437\n" << kUsage;
    return 2;
  }
  if (o.adapter != "ega" && o.adapter != "colour" && o.adapter != "color" && o.adapter != "mono") {
    std::cerr << "corvane: --adapter must be ega, colour or mono\n" << kUsage;
    return 2;
  }
  return -1;
}

// What the command line sets in the program, the same for every front-end.
void ConfigureApp(state::App& app, const Options& o) {
  app.db.dir = o.data;
  app.output.printers = o.printers;
  app.output.filesInCp437 = o.fileCharset == "cp437";
}

int RunHeadless(const Options& o) {
  std::string text;
  if (o.script == "-") {
    std::stringstream ss;
    ss << std::cin.rdbuf();
    text = ss.str();
  } else {
    std::ifstream in(o.script, std::ios::binary);
    if (!in) {
      std::cerr << "corvane: cannot read script '" << o.script << "': " << std::strerror(errno) << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  std::string error;
  auto tokens = frontends::headless::ParseScript(text, &error);
  if (!error.empty()) {
    std::cerr << "corvane: " << o.script << ": " << error << "\n";
    return 2;
  }
  frontends::Capabilities caps;
  caps.adapter = o.adapter == "ega"    ? frontends::Adapter::kEga
                 : o.adapter == "mono" ? frontends::Adapter::kMono
                                       : frontends::Adapter::kCga;
  frontends::headless::HeadlessFrontend fe(caps);
  fe.Queue(tokens);
  fe.DumpTo(&std::cout);
  fe.WritePngs(true);
  state::App app(fe);
  ConfigureApp(app, o);
  int status = 0;
  try {
    status = shell::Run(app, o.switches.c_str());
    // The program ended by itself (quit, or start-up with its messages):
    // its last screen is written as when the keys run out.
    std::cout << frontends::headless::ScreenText(app.machine.text);
  } catch (const frontends::headless::ScriptEnded&) {
    std::cout << frontends::headless::ScreenText(app.machine.text);
    status = 0;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "corvane: writing the screen failed\n";
    return 1;
  }
  for (const std::string& e : fe.PngErrors()) std::cerr << "corvane: " << e << "\n";
  if (!fe.PngErrors().empty()) return 1;
  return status;
}

// "corvane query ...": the query command, everything after "query".
int RunQueryCommand(int argc, char** argv) {
  return query::RunQueryOnStandardStreams(std::vector<std::string>(argv + 2, argv + argc));
}

int RunTerminal(const Options& o) {
  std::string error;
  frontends::terminal::TerminalOptions options;
  // A terminal too small names the window as the other way to run.
  options.windowOffered = CORVANE_WINDOW_USAGE[0] != '\0';
  auto term = frontends::terminal::TerminalFrontend::Open(&error, options);
  if (!term) {
    std::cerr << "corvane: " << error << "\n";
    return 1;
  }
  state::App app(*term);
  ConfigureApp(app, o);
  int status = shell::Run(app, o.switches.c_str());
  // Show the last screen (and sound its tones) before leaving, so that the
  // messages of a start-up that ended the program are the ones reprinted.
  frontends::PresentMachine(*term, app.machine);
  term->Close(app.endedFromStartUp);
  return status;
}

// The catalogue in a window. A start-up that ended the program leaves its
// messages on standard output, since the window closes with the program.
int RunWindow(const Options& o, char** argv) {
#ifdef CORVANE_HAVE_WINDOW
  (void)argv;
  std::string error;
  auto window = frontends::window::WindowFrontend::Open(&error);
  if (!window) {
    std::cerr << "corvane: " << error << "\n";
    return 1;
  }
  state::App app(*window);
  ConfigureApp(app, o);
  int status = shell::Run(app, o.switches.c_str());
  frontends::PresentMachine(*window, app.machine);
  window->Close();
  if (app.endedFromStartUp) std::cout << frontends::terminal::ReprintText(app.machine.text) << std::flush;
  return status;
#elif defined(CORVANE_WINDOW_PROGRAM)
  (void)o;
  // The window program beside this one, given the same command line.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / CORVANE_WINDOW_PROGRAM;
  ::execv(program.c_str(), argv);
  std::cerr << "corvane: the window front-end could not be started: " << program << ": " << std::strerror(errno)
            << "\n";
  return 1;
#else
  (void)o;
  (void)argv;
  std::cerr << "corvane: this build has no window front-end (SDL2 was not found when it was built)\n";
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "query") == 0) return RunQueryCommand(argc, argv);
  Options o;
  int status = ParseOptions(argc, argv, o);
  if (status >= 0) return status;
  if (o.ui == "headless") return RunHeadless(o);
  return o.ui == "window" ? RunWindow(o, argv) : RunTerminal(o);
}
