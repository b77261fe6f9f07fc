// Keys from the terminal, and its answers to the image requests (see
// TerminalFrontend.h and TerminalState.h).
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/ImageProbe.h"
#include "frontends/terminal/KeyTranslate.h"
#include "frontends/terminal/TerminalState.h"
#include "pc/Keyboard.h"

namespace frontends::terminal {

namespace {

// A terminal's answer string on the input ends after a pause this long, or
// this many bytes, should its terminator not come.
constexpr int kStringGapMs = 100;
constexpr size_t kMaxStringBytes = 4096;
// How long the answers to the image requests (ImageProbe.h) are awaited
// when none comes. A terminal answers the position request at once, so this
// only matters for a terminal that answers nothing at all; and the wait
// starts only when the first key is read or the capabilities are asked,
// with the first screen already up.
constexpr int kProbeSafetyMs = 200;
// The most typed-ahead inputs that curses can be handed back after the
// probe (its input queue is short); more are dropped.
constexpr size_t kMaxTypedAhead = 128;
// A blocking read wakes up this often. A resize signal that lands just as
// curses starts to wait is otherwise only noticed with the next key; waking
// lets curses see it.
constexpr int kWakeMs = 500;
// Reads in a row that fail at once (not by waking) after which the terminal
// counts as gone.
constexpr int kDeadReads = 1000;

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

// Sends the image requests. They are read later (FinishProbe), so the
// first screen does not wait for the answers. Open sends them once curses
// is in cbreak mode without echo: the answers are not echoed and arrive
// without a line end. And it sends them just before the first screen
// clears the terminal: one that does not know application program
// commands (the Linux console, a few others) prints kitty's query as text,
// and the clear wipes it at once.
void TerminalFrontend::State::SendProbe() {
  ssize_t written = write(STDOUT_FILENO, kProbeRequest.data(), kProbeRequest.size());
  probePending = written == static_cast<ssize_t>(kProbeRequest.size());
  probeDeadline = NowMs() + kProbeSafetyMs;
}

// Reads the answers to the image requests straight from the terminal,
// before curses reads anything, until the position report is in or the
// safety limit has passed. Bytes that are no answer were typed ahead: they
// go back to curses, which reads them as keys.
void TerminalFrontend::State::FinishProbe() {
  if (!probePending) return;
  probePending = false;
  std::string bytes;
  ProbeAnswers answers;
  for (;;) {
    answers = ReadProbeAnswers(bytes);
    if (answers.done) break;
    long left = probeDeadline - NowMs();
    if (left <= 0) break;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & POLLIN) == 0) break;
    char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  kitty = answers.kitty;
  sixel = answers.sixel;
  answersOwed = !answers.done;
  // What curses is handed back it returns as it stands, without looking
  // for key sequences in it, so those are found here. Its queue is last in,
  // first out.
  std::vector<int> typed = SplitTypedKeys(answers.other, [](std::string_view sequence) {
    return key_defined(std::string(sequence).c_str());
  });
  if (typed.size() > kMaxTypedAhead) typed.resize(kMaxTypedAhead);
  for (size_t i = typed.size(); i-- > 0;) ungetch(typed[i]);
}

// Reads one input and queues its key, if it has one. False when nothing was
// read (`wait` false and no input, or a failed read).
bool TerminalFrontend::State::ReadOne(bool wait) {
  FinishProbe();
  RedrawIfContinued();
  wtimeout(stdscr, wait ? kWakeMs : 0);
  long started = NowMs();
  wint_t ch = 0;
  int rc = wget_wch(stdscr, &ch);
  // A stop and continue interrupt the wait; the screen is drawn again first.
  if (RedrawIfContinued() && rc == ERR) return true;
  if (rc == ERR) {
    if (wait) CheckHangUp(NowMs() - started < kWakeMs / 2);
    return false;
  }
  deadReads = 0;
  std::string key;
  if (rc == KEY_CODE_YES) {
    if (static_cast<int>(ch) == KEY_RESIZE) {
      OnResize();
      return true;
    }
    key = FromKeyCode(static_cast<int>(ch));
  } else if (ch == 27) {
    key = AfterEscape();
  } else if (ch == '[' && mouse) {
    key = AfterBracket();
  } else {
    key = TranslateKey(static_cast<int>(ch), false);
  }
  if (key.empty()) return true;
  if (tooSmall) {
    // The screen cannot be seen: a key typed now would act blind. It is
    // refused, with the bell, as the program refuses a key it cannot take.
    beep();
    return true;
  }
  keys.push_back(std::move(key));
  return true;
}

std::string TerminalFrontend::State::FromKeyCode(int code) {
  if (code == KEY_MOUSE) return AfterMouseKey();
  std::string key = TranslateKey(code, true, functionKeys);
  if (key.empty()) {
    // Modified cursor keys come as extended codes named after their
    // terminfo capability ("kLFT5").
    if (const char* name = keyname(code)) key = TranslateNamedKey(name);
  }
  return key;
}

// curses reports Escape once the short delay has passed without a known key
// sequence. What is already waiting behind it came in the same burst: Alt
// with a key, or a sequence that terminfo does not list.
std::string TerminalFrontend::State::AfterEscape() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  int rc = wget_wch(stdscr, &next);
  if (rc == ERR && answersOwed) {
    // An answer to the start-up probe still to come may have been cut off
    // after its ESC: its "[" or "_" comes within the gap. Anything else is
    // read again as a key. Once an Escape stood alone, the terminal counts
    // as one that answers nothing, and Escape is not held up again.
    wtimeout(stdscr, kStringGapMs);
    wint_t after = 0;
    const int late = wget_wch(stdscr, &after);
    if (late == OK && (after == '[' || after == '_')) {
      next = after;
      rc = OK;
    } else if (late == OK) {
      unget_wch(after);
    } else if (late == KEY_CODE_YES) {
      ungetch(static_cast<int>(after));
    } else {
      answersOwed = false;
    }
    wtimeout(stdscr, 0);
  }
  if (rc == ERR) return pc::keys::kEscape;
  if (rc == KEY_CODE_YES) {
    if (static_cast<int>(next) == KEY_RESIZE) {
      OnResize();
      return pc::keys::kEscape;
    }
    return FromKeyCode(static_cast<int>(next));  // Alt with a cursor key: the key
  }
  if (next == 27) {
    unget_wch(27);
    return pc::keys::kEscape;
  }
  if (next == '_') {
    SkipCommandString();
    return {};
  }
  if (next == '[') return AfterControlSequenceStart();
  if (next == 'O') {
    // An unknown SS3 sequence: its parameter bytes, then one final byte;
    // all of it is dropped.
    bool more = false;
    wint_t c = 0;
    while (wget_wch(stdscr, &c) == OK) {
      more = true;
      if (c < 0x20 || c > 0x3F) break;
    }
    if (more) return {};
  }
  return TranslateAltKey(static_cast<int>(next));
}

// The next character of a sequence whose start has been read: it comes in
// the same burst, or within kStringGapMs when the terminal's bytes were cut
// on their way. False when none comes, or when a key sequence comes instead
// (its ESC broke the sequence off; the key is put back, to be read as a
// key). A resize on the way is taken.
bool TerminalFrontend::State::SequenceChar(wint_t* c) {
  wtimeout(stdscr, kStringGapMs);
  for (;;) {
    const int rc = wget_wch(stdscr, c);
    if (rc == OK) return true;
    if (rc != KEY_CODE_YES) return false;
    if (static_cast<int>(*c) != KEY_RESIZE) {
      ungetch(static_cast<int>(*c));
      return false;
    }
    OnResize();
    wtimeout(stdscr, kStringGapMs);
  }
}

// "ESC [" that curses knows as no key (its "ESC [" read). "ESC [ <" starts
// a mouse report (ReadMouseReport). Anything else is a control sequence
// nobody types: one terminfo does not list, or a terminal's answer come too
// late for the start-up probe (device attributes "ESC [ ? ... c", the
// position report "ESC [ row ; col R"). Its parameter and intermediate
// bytes, then one final byte, are dropped, however they were cut; an ESC
// among them breaks it off and is read again. The position report is the
// probe's last answer: after it none is owed.
std::string TerminalFrontend::State::AfterControlSequenceStart() {
  wint_t c = 0;
  if (!SequenceChar(&c)) return {};  // Alt-[, which has no PC key
  if (c == '<') return ReadMouseReport();
  for (;;) {
    if (c == 27) {
      unget_wch(27);
      return {};
    }
    if (c < 0x20 || c > 0x3F) {
      if (c == 'R') answersOwed = false;
      return {};
    }
    if (!SequenceChar(&c)) return {};
  }
}

// A "[" read as a character. Where "<" is waiting right behind it, it is a
// mouse report whose ESC was cut off from it and has gone as Escape: what
// is left of the report is read as one, not typed. Anything else is "["
// and the character after it is read again.
std::string TerminalFrontend::State::AfterBracket() {
  wtimeout(stdscr, 0);
  wint_t next = 0;
  const int rc = wget_wch(stdscr, &next);
  if (rc == OK && next == '<') return ReadMouseReport();
  if (rc == OK) unget_wch(next);
  if (rc == KEY_CODE_YES) ungetch(static_cast<int>(next));
  return TranslateKey('[', false);
}

// The rest of an SGR mouse report after its "ESC [ <": the key it gives on
// the screen as it stands on the terminal (MouseKey), or "". A report cut
// off, broken or of no use gives nothing, and none of its bytes is a key.
// While the notice shows, the mouse does nothing.
std::string TerminalFrontend::State::ReadMouseReport() {
  MouseReportReader reader;
  wint_t c = 0;
  while (SequenceChar(&c)) {
    switch (reader.Feed(static_cast<int>(c))) {
      case MouseReportReader::Step::kMore:
        continue;
      case MouseReportReader::Step::kDone:
        if (tooSmall) return {};
        return MouseKey(reader.Report(), (drawnHeight - kRows) / 2, (drawnWidth - kCols) / 2);
      case MouseReportReader::Step::kBroken:
        if (c == 27) unget_wch(27);
        return {};
    }
  }
  return {};
}

// curses' KEY_MOUSE: it has read terminfo's mouse key (kmous) and leaves
// the rest of the report. Where that is the SGR report's "ESC [ <", the
// rest is read as one; otherwise it was "ESC [ M", the older report of
// three bytes (a terminal that does not know the SGR form), which is
// dropped.
std::string TerminalFrontend::State::AfterMouseKey() {
  if (sgrMouseKey) return ReadMouseReport();
  wint_t c = 0;
  for (int n = 0; n < 3 && SequenceChar(&c); ++n) {
  }
  return {};
}

// An application program command, "ESC _" ... "ESC \" (its "ESC _" read):
// a terminal's answer (kitty's to its query, come too late for the start-up
// probe), never typed, so all of it is dropped. Its bytes come in one burst;
// a pause longer than kStringGapMs, an ESC that breaks it off (with what
// follows read again as a key) or kMaxStringBytes end it all the same.
void TerminalFrontend::State::SkipCommandString() {
  wtimeout(stdscr, kStringGapMs);
  bool escape = false;
  for (size_t n = 0; n < kMaxStringBytes; ++n) {
    wint_t c = 0;
    const int rc = wget_wch(stdscr, &c);
    if (rc == ERR) return;
    if (rc == KEY_CODE_YES) {
      if (static_cast<int>(c) == KEY_RESIZE) {
        OnResize();
        continue;
      }
      // A key: its ESC broke the string off. It is read again as a key.
      ungetch(static_cast<int>(c));
      return;
    }
    if (escape) {
      if (c != '\\') {
        unget_wch(c);
        unget_wch(27);
      }
      return;
    }
    escape = c == 27;
  }
}

// A blocking read gave nothing, by waking up or by failing at once. When the
// terminal has hung up no key will ever come: give the terminal back and
// end, as a hang-up signal would.
void TerminalFrontend::State::CheckHangUp(bool failedAtOnce) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  bool gone = poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (!gone) {
    deadReads = failedAtOnce ? deadReads + 1 : 0;
    if (deadReads < kDeadReads) return;
  }
  RestoreForSignal();
  std::exit(128 + SIGHUP);
}

}  // namespace frontends::terminal
