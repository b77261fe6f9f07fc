// The terminal front-end (see TerminalFrontend.h): opening the terminal,
// the calls, and closing it. TerminalState.h lists the files of the rest.
#include "frontends/terminal/TerminalFrontend.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "frontends/terminal/ImageProbe.h"
#include "frontends/terminal/ScreenText.h"
#include "frontends/terminal/TerminalState.h"
#include "frontends/terminal/TerminfoCodes.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"

namespace frontends::terminal {

namespace {

constexpr int kEscapeDelayMs = 25;   // a lone Escape is reported after this
constexpr double kBellBelowHz = 1000;  // lower tones ring the bell

// The open instance; there is at most one.
const void* gOpenInstance = nullptr;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// A key's string in the terminal's terminfo entry; "" when it has none.
std::string KeyString(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<const char*>(-1) ? std::string() : std::string(s);
}

}  // namespace

// Puts curses, just started on the terminal, in the modes the front-end
// reads keys in, and takes what the output needs from terminfo.
void TerminalFrontend::State::StartCurses(SCREEN* curses) {
  set_term(curses);
  screen = curses;
  open = true;

  cbreak();  // Ctrl-C still interrupts: the handlers (TerminalRestore.h) give the terminal back
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  wnoutrefresh(stdscr);  // a new window counts as touched: see TerminalState.h
  TermCodes codes = TermCodesFromTerminfo();
  const int count = tigetnum(const_cast<char*>("colors"));
  if (codes.fg && count >= 8) colours = count;
  writer = TermWriter(std::move(codes));
  functionKeys = FunctionKeysOf(KeyString("kf13"), KeyString("kf20"));

  for (int b = 0; b < 256; ++b) {
    char32_t cp = pc::cp437::ToUnicode(static_cast<uint8_t>(b));
    glyph[static_cast<size_t>(b)] = wcwidth(static_cast<wchar_t>(cp)) == 1 ? cp : U'?';
  }
}

// Switches the terminal's mouse reports on or off, at once.
void TerminalFrontend::State::SwitchMouse(bool on) {
  const std::string_view bytes = on ? kMouseOn : kMouseOff;
  const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
  (void)written;
}

// ---- Public interface ----

TerminalFrontend::TerminalFrontend(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalFrontend::~TerminalFrontend() { Close(false); }

std::unique_ptr<TerminalFrontend> TerminalFrontend::Open(std::string* error, const TerminalOptions& options) {
  auto fail = [error](std::string message) -> std::unique_ptr<TerminalFrontend> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (gOpenInstance != nullptr) return fail("Corvane's terminal is already open.");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return fail("Corvane needs a terminal: its input and output must be a terminal.");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return fail("Corvane needs a terminal, but TERM is not set.");
  if (std::strcmp(term, "dumb") == 0)
    return fail("Corvane needs a full-screen terminal; TERM is \"dumb\".");

  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8()) {
    // Without a UTF-8 locale curses cannot send the PC's glyphs. Terminals
    // are UTF-8 nearly everywhere, even where no locale has been set up.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
  }

  auto state = std::make_unique<State>();
  state->windowOffered = options.windowOffered;
  // A multiplexer answers the requests for itself and passes no images
  // through, whatever terminal it runs in: it is not asked, nor asked to
  // grow.
  const bool probe = !InsideMultiplexer(term, std::getenv("TMUX") != nullptr);

  // The handlers come first: curses leaves the cooked mode inside newterm.
  ArmRestore(state->savedActions);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    DisarmRestore(state->savedActions);
    return fail(std::string("Corvane cannot use this terminal (TERM is \"") + term + "\").");
  }
  TakeUndo();
  state->StartCurses(screen);
  TakeTerminal();
  // The mouse where the terminal reports it: off again on every way out,
  // on a stop, and on again on continuing (RedrawIfContinued).
  state->sgrMouseKey = KeyString("kmous") == "\x1b[<";
  state->mouse = ReportsMouse(term, KeyString("kmous"), KeyString("XM"));
  if (state->mouse) {
    state->SwitchMouse(true);
    AddRestoreBytes(kMouseOff);
    SetStopUndo(kMouseOff);
  }

  auto frontend = std::unique_ptr<TerminalFrontend>(new TerminalFrontend(std::move(state)));
  gOpenInstance = frontend.get();
  // Growing first: the answers to the probe are awaited from its sending on.
  if (probe) frontend->state_->GrowIfTooSmall();
  if (probe) frontend->state_->SendProbe();  // before the first screen clears the terminal
  frontend->state_->Draw();
  return frontend;
}

void TerminalFrontend::Present(const pc::Machine& machine) {
  State& s = *state_;
  if (!s.open) return;
  s.frame = machine.text;
  s.TakePicture(machine);
  s.Draw();
}

std::string TerminalFrontend::NextKey() {
  State& s = *state_;
  if (!s.open) return pc::keys::kEscape;
  while (s.keys.empty()) s.ReadOne(true);
  std::string key = std::move(s.keys.front());
  s.keys.pop_front();
  return key;
}

bool TerminalFrontend::KeyReady() {
  State& s = *state_;
  if (!s.open) return false;
  while (s.keys.empty() && s.ReadOne(false)) {
  }
  return !s.keys.empty();
}

void TerminalFrontend::Tone(const pc::Tone& tone) {
  if (!state_->open) return;
  if (tone.hz > 0 && tone.hz < kBellBelowHz) beep();
}

Capabilities TerminalFrontend::Caps() const {
  state_->FinishProbe();
  // A colour terminal stands for an EGA display whether or not it shows
  // images: that only decides how the graphics screens are drawn.
  Capabilities caps;
  caps.adapter = state_->colours >= 8 ? Adapter::kEga : Adapter::kMono;
  return caps;
}

bool TerminalFrontend::ShowsImages() const {
  state_->FinishProbe();
  return state_->kitty || state_->sixel;
}

void TerminalFrontend::Close(bool reprint) {
  State& s = *state_;
  if (!s.open) return;
  // Answers still on their way would otherwise land on the shell's prompt.
  s.FinishProbe();
  s.open = false;
  if (s.shown == Look::Kitty) s.writer.Raw(0, 0, KittyDelete());
  s.UsePcPalette(false);
  s.writer.Release();
  s.Flush();
  if (s.mouse) s.SwitchMouse(false);
  endwin();
  DisarmRestore(s.savedActions);
  delscreen(s.screen);
  s.screen = nullptr;
  gOpenInstance = nullptr;
  if (reprint) {
    std::string text = ReprintText(s.frame);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace frontends::terminal
