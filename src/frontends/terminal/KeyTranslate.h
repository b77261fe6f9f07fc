// Terminal input to PC key strings.
//
// curses hands the front-end either a key code (KEY_F(n), KEY_UP, ...) that it
// decoded from a terminfo sequence, or a character (a wide character, already
// decoded from UTF-8). These functions turn one such input into the key
// string the program compares against (pc::keys): one CP437 character, or
// code 0 plus a PC scan code. An empty result means the input has no PC
// equivalent and is dropped; the front-end then reads on.
//
// Nothing here is upper-cased: the program's key reader does that for every
// key, the scan code included, just as it did on the PC.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace frontends::terminal {

// How a terminal's terminfo entry numbers its function keys with modifiers
// (KEY_F(n) is the key of capability kf<n>).
enum class FunctionKeys {
  // xterm and the terminals like it: KEY_F(1-12) plain, 13-24 Shift, 25-36
  // Ctrl, 37-48 Ctrl+Shift (taken as Ctrl, as the PC keyboard does), 49-60
  // Alt and 61-63 Alt+Shift (taken as Alt).
  kXterm,
  // The VT220's twenty keys, as the Linux console and rxvt send Shift with
  // F1-F10: KEY_F(1-10) plain, 11-20 Shift-F1 to Shift-F10 (so the Linux
  // console's F11 and F12, which send what Shift-F1 and Shift-F2 send, are
  // those), and rxvt's 21-22 Shift-F11 and Shift-F12, then 23-44 the same
  // with Ctrl (Ctrl+Shift taken as Ctrl).
  kVt220,
};

// The numbering of a terminfo entry, from its strings kf13 and kf20 (empty
// when it lacks them): xterm's when kf13 carries a modifier parameter
// (xterm's "CSI 1 ; 2 P") or kf20 is missing, else the VT220's (kf13 is
// "CSI 2 5 ~", the VT220's F13).
FunctionKeys FunctionKeysOf(std::string_view kf13, std::string_view kf20);

// One curses input: `code` is a curses key code when `isKeyCode`, else a
// character code (Unicode). Function keys are read in `numbering`. Shifted
// cursor keys give the plain key, as they do on the PC. Return and newline
// give Enter (13), DEL and BS give Backspace (8). Typed text becomes its
// CP437 code; text the code page lacks is dropped.
std::string TranslateKey(int code, bool isKeyCode, FunctionKeys numbering = FunctionKeys::kXterm);

// Alt held with a character, which terminals send as Escape followed by the
// character: letters, digits, "-" and "=" give the PC's Alt scan codes
// (Alt-Q 16 ... Alt-M 50, Alt-1 120 ... Alt-0 129, 130, 131); anything else
// gives an empty string.
std::string TranslateAltKey(int ch);

// Modified cursor and editing keys that terminfo knows only by extended
// capability names: kUP, kDN, kLFT, kRIT, kHOM, kEND, kPRV, kNXT, kIC, kDC
// followed by the xterm modifier digit (2 Shift, 3 Alt, 4 Alt+Shift, 5 Ctrl,
// 6 Ctrl+Shift, 7 and 8 with Ctrl+Alt). Shift gives the plain key, Ctrl and
// Alt the PC's Ctrl and Alt codes (Ctrl-Left 115, Alt-Up 152, ...); Ctrl+Alt
// has no PC code and gives an empty string, as does an unknown name.
std::string TranslateNamedKey(std::string_view name);

// Bytes typed ahead, read past curses, as the inputs curses would have
// made of them. `keyCode` answers as key_defined() does: the curses key
// code (above 255) of a whole key sequence, -1 for the start of a longer
// one, 0 for bytes that begin no key. Each key sequence becomes its code;
// every other byte stays itself (0-255), so that a lone Escape, Alt with a
// character and UTF-8 text come out of curses as they would have.
std::vector<int> SplitTypedKeys(std::string_view bytes,
                                const std::function<int(std::string_view)>& keyCode);

// ---- the mouse ----------------------------------------------------------
//
// xterm's SGR mouse mode: with CSI ? 1000 h the terminal reports button
// presses and releases (and the wheel, as buttons 64 and 65), with
// CSI ? 1006 h in the form "CSI < b ; x ; y M" for a press and the same
// ending in "m" for a release, x and y the terminal cell from 1. The
// terminals that know the mode are xterm and those like it; curses names
// no capability for the SGR form, so the terminal's mouse key (kmous) or its
// TERM tells.

inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

// Whether to switch the mouse reports on: the terminfo entry's mouse key
// (kmous) is the SGR report's start "ESC [ <", or its XM string (how
// xterm-like entries say they switch the mouse on) names mode 1006, or TERM
// names xterm, tmux, screen or rxvt (with any suffix: "xterm-256color",
// "screen.xterm-new"). Not on the Linux console, whose mouse key is for
// reports of another form and whose mouse belongs to its copy and paste.
bool ReportsMouse(std::string_view term, std::string_view kmous, std::string_view xm);

struct MouseReport {
  int button = 0;        // the button byte: 0-2 the buttons, 64 and 65 the wheel,
                         // plus 4 Shift, 8 Alt, 16 Ctrl, 32 motion
  int x = 0, y = 0;      // the terminal cell, from 1
  bool release = false;  // "m": a button let go
  bool operator==(const MouseReport&) const = default;
};

// Reads a report one character at a time after its "ESC [ <". A report is
// at most a few digits in three fields: anything else, or fields too long,
// breaks it, and what was fed is no key (the caller drops it all; the
// character that broke it is the caller's to read again when it is ESC).
class MouseReportReader {
 public:
  enum class Step { kMore, kDone, kBroken };
  Step Feed(int ch);
  const MouseReport& Report() const { return report_; }

 private:
  MouseReport report_;
  int field_ = 0;   // 0 button, 1 x, 2 y
  int digits_ = 0;  // digits of the field so far
};

// The key a report gives on a screen whose top-left cell stands at the
// terminal's cell (originRow + 1, originCol + 1): a press of the left
// button on a screen cell its click key (frontends::ClickKey), the wheel
// Up (button 64) and Down (65); anything else (releases, the other
// buttons, motion, a press off the screen) "".
std::string MouseKey(const MouseReport& report, int originRow, int originCol);

}  // namespace frontends::terminal
