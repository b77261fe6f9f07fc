// Terminal input to PC key strings: the tables behind KeyTranslate.h.
#include "frontends/terminal/KeyTranslate.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "frontends/Frontend.h"
#include "frontends/terminal/CursesApi.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"

namespace frontends::terminal {

namespace {

using pc::keys::Mod;

// KEY_F(n) with the modifier that xterm's numbering encodes in n.
std::string XtermFunctionKey(int n) {
  // The limit is also what keeps the table index valid: n = 63 gives group 5, the last entry of
  // kMods.
  if (n < 1 || n > 63) return {};
  static constexpr std::array<Mod, 6> kMods{Mod::kNone, Mod::kShift, Mod::kCtrl,
                                            Mod::kCtrl,  // Ctrl+Shift
                                            Mod::kAlt,
                                            Mod::kAlt};  // Alt+Shift
  // For n = 26 the group is 25 / 12 = 2 (Ctrl) and the key 25 % 12 + 1 = 2, so the result is
  // Ctrl-F2.
  int group = (n - 1) / 12;
  return pc::keys::Function((n - 1) % 12 + 1, kMods[group]);
}

// KEY_F(n) in the VT220 numbering: groups of 22, plain then Ctrl; in each,
// F1-F10, then F1-F10 with Shift, then F11 and F12 with Shift.
std::string Vt220FunctionKey(int n) {
  if (n < 1 || n > 44) return {};
  const bool ctrl = (n - 1) / 22 == 1;
  const int k = (n - 1) % 22;
  if (k < 10) return pc::keys::Function(k + 1, ctrl ? Mod::kCtrl : Mod::kNone);
  // Here k runs from 10 to 21 and k - 9 from 1 to 12, so F11 and F12 follow F10 without a case of
  // their own. For n = 33, ctrl is true and k is 10: Ctrl-F1.
  return pc::keys::Function(k - 9, ctrl ? Mod::kCtrl : Mod::kShift);  // Ctrl+Shift as Ctrl
}

// Cursor and editing keys that curses reports with their own key codes.
std::string CursorKey(int code) {
  using namespace pc::keys;
  switch (code) {
    case KEY_UP: case KEY_SR: return kUp;          // KEY_SR: Shift-Up
    case KEY_DOWN: case KEY_SF: return kDown;      // KEY_SF: Shift-Down
    case KEY_LEFT: case KEY_SLEFT: return kLeft;
    case KEY_RIGHT: case KEY_SRIGHT: return kRight;
    // KEY_A1, KEY_A3, KEY_C1 and KEY_C3 are curses' names for the corners of the numeric keypad,
    // which stand for Home, PgUp, End and PgDn.
    case KEY_HOME: case KEY_SHOME: case KEY_A1: case KEY_FIND: return kHome;
    case KEY_END: case KEY_SEND: case KEY_C1: case KEY_SELECT: return kEnd;
    case KEY_PPAGE: case KEY_SPREVIOUS: case KEY_A3: return kPgUp;
    case KEY_NPAGE: case KEY_SNEXT: case KEY_C3: return kPgDn;
    case KEY_IC: case KEY_SIC: return kIns;
    case KEY_DC: case KEY_SDC: return kDel;
    case KEY_BTAB: return kShiftTab;
    case KEY_ENTER: return kEnter;
    case KEY_BACKSPACE: return kBackspace;
    default: return {};
  }
}

// One cursor or editing key with its PC codes: plain, with Ctrl, with Alt
// (0: no such PC key).
struct EditKey {
  // The capability name without its modifier digit, which TranslateNamedKey cuts off before it
  // compares.
  std::string_view name;
  uint8_t plain;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr std::array<EditKey, 10> kEditKeys{{
    {"kUP", pc::keys::kScanUp, 141, 152},
    {"kDN", pc::keys::kScanDown, 145, 160},
    {"kLFT", pc::keys::kScanLeft, 115, 155},
    {"kRIT", pc::keys::kScanRight, 116, 157},
    {"kHOM", pc::keys::kScanHome, 119, 151},
    {"kEND", pc::keys::kScanEnd, 117, 159},
    {"kPRV", pc::keys::kScanPgUp, 132, 153},
    {"kNXT", pc::keys::kScanPgDn, 118, 161},
    {"kIC", pc::keys::kScanIns, 146, 162},
    {"kDC", pc::keys::kScanDel, 147, 163},
}};

// Alt scan codes of the letters A-Z, in alphabetical order.
constexpr std::array<uint8_t, 26> kAltLetter{
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,   // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};  // N-Z

}  // namespace

FunctionKeys FunctionKeysOf(std::string_view kf13, std::string_view kf20) {
  // The VT220 numbering needs both signs: a kf20, and no ";" in kf13. An entry with neither string
  // therefore counts as xterm's.
  if (kf13.find(';') != std::string_view::npos || kf20.empty()) return FunctionKeys::kXterm;
  return FunctionKeys::kVt220;
}

std::string TranslateKey(int code, bool isKeyCode, FunctionKeys numbering) {
  if (isKeyCode) {
    if (code >= KEY_F(1) && code <= KEY_F(63)) {
      const int n = code - KEY_F0;
      return numbering == FunctionKeys::kVt220 ? Vt220FunctionKey(n) : XtermFunctionKey(n);
    }
    return CursorKey(code);
  }
  switch (code) {
    // Character 0 cannot go out as itself, since code 0 is what introduces a scan code in a key
    // string.
    case 0: return pc::keys::Special(3);  // Ctrl-@, as the PC reports it
    case '\r': case '\n': return pc::keys::kEnter;
    case 8: case 127: return pc::keys::kBackspace;
    default: break;
  }
  // Checked before the cast, which would turn a negative code into a huge character number.
  if (code < 0 || code > 0x10FFFF) return {};
  auto cp437 = pc::cp437::FromUnicode(static_cast<char32_t>(code));
  if (!cp437) return {};
  return pc::keys::Char(*cp437);
}

std::string TranslateAltKey(int ch) {
  // Both cases share one table: "q" becomes "Q", index 16, whose scan code is 16.
  if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (ch >= 'A' && ch <= 'Z') return pc::keys::Special(kAltLetter[ch - 'A']);
  // "1" to "9" give 120 to 128. "0" needs its own line because its code, 129, follows that of "9",
  // although its character comes before "1".
  if (ch >= '1' && ch <= '9') return pc::keys::Special(static_cast<uint8_t>(120 + ch - '1'));
  if (ch == '0') return pc::keys::Special(129);
  if (ch == '-') return pc::keys::Special(130);
  if (ch == '=') return pc::keys::Special(131);
  return {};
}

std::string TranslateNamedKey(std::string_view name) {
  // A name needs a base and a digit; this also keeps back() from being called on an empty name.
  if (name.size() < 2) return {};
  char digit = name.back();
  if (digit < '2' || digit > '8') return {};
  // "kLFT5" splits into "kLFT" and "5", which gives the Ctrl code 115.
  std::string_view base = name.substr(0, name.size() - 1);
  for (const EditKey& k : kEditKeys) {
    if (k.name != base) continue;
    switch (digit) {
      case '2': return pc::keys::Special(k.plain);
      // Shift held together with Alt or Ctrl changes nothing, so 4 is read as 3 and 6 as 5.
      case '3': case '4': return pc::keys::Special(k.alt);
      case '5': case '6': return pc::keys::Special(k.ctrl);
      default: return {};
    }
  }
  return {};
}

std::vector<int> SplitTypedKeys(std::string_view bytes,
                                const std::function<int(std::string_view)>& keyCode) {
  // Longer than any key sequence a terminal sends.
  constexpr size_t kLongestKey = 16;
  std::vector<int> out;
  size_t i = 0;
  // Each pass takes at least one byte, so the loop ends whatever keyCode answers.
  while (i < bytes.size()) {
    int code = 0;
    size_t length = 0;
    // The lookup starts at two bytes, so a lone Escape is never asked about. Bytes other than
    // Escape are not looked up at all.
    if (bytes[i] == '\x1b') {
      // Grows the sequence while it is the start of some key.
      for (size_t n = 2; n <= std::min(kLongestKey, bytes.size() - i); ++n) {
        int answer = keyCode(bytes.substr(i, n));
        // For "ESC [ A" two bytes answer -1 and the loop goes on, then three bytes answer with the
        // code of the key. The first whole key ends the search, so a longer one with the same
        // start is not tried.
        if (answer == 0) break;
        if (answer > 0) {
          code = answer;
          length = n;
          break;
        }
      }
    }
    // With no key found, or a sequence cut off by the end of the bytes, code is still 0. Then just
    // the Escape is passed on, and the bytes after it are read again one by one.
    if (code > 255) {
      out.push_back(code);
      i += length;
    } else {
      // The cast keeps bytes above 127 positive where char is signed: 0xC3 must come out as 195,
      // not -61.
      out.push_back(static_cast<unsigned char>(bytes[i++]));
    }
  }
  return out;
}

bool ReportsMouse(std::string_view term, std::string_view kmous, std::string_view xm) {
  if (kmous == "\x1b[<" || xm.find("1006") != std::string_view::npos) return true;
  for (std::string_view family : {"xterm", "tmux", "screen", "rxvt"})
    if (term.substr(0, family.size()) == family) return true;
  return false;
}

// Takes "0;10;5M" as button 0, x 10, y 5. Nothing here resets the fields after kDone or kBroken,
// so every report needs a new reader.
MouseReportReader::Step MouseReportReader::Feed(int ch) {
  constexpr int kMostDigits = 5;
  if (ch >= '0' && ch <= '9') {
    // Five digits reach 99999 at most, so the multiplication below cannot overflow an int.
    if (++digits_ > kMostDigits) return Step::kBroken;
    int& value = field_ == 0 ? report_.button : field_ == 1 ? report_.x : report_.y;
    value = value * 10 + (ch - '0');
    return Step::kMore;
  }
  if (digits_ == 0) return Step::kBroken;  // an empty field
  // The digit count starts again because the limit holds for each field; a third ";" finds field_
  // at 2 and breaks the report.
  if (ch == ';' && field_ < 2) {
    ++field_;
    digits_ = 0;
    return Step::kMore;
  }
  if ((ch == 'M' || ch == 'm') && field_ == 2) {
    report_.release = ch == 'm';
    return Step::kDone;
  }
  return Step::kBroken;
}

std::string MouseKey(const MouseReport& report, int originRow, int originCol) {
  constexpr int kModifiers = 4 | 8 | 16;
  constexpr int kMotion = 32;
  // A click sends a press and then a release, so taking both would give its key twice.
  if (report.release || (report.button & kMotion) != 0) return {};
  // With the modifier bits masked out, Ctrl with the left button (16) counts as 0 and Shift with
  // the wheel (68) as 64.
  switch (report.button & ~kModifiers) {
    // The result still counts from 1: with originRow 2 and originCol 4, a press at x 10, y 5 is
    // row 3, column 6 of the screen.
    case 0: return ClickKey(report.y - originRow, report.x - originCol);
    case 64: return pc::keys::kUp;
    case 65: return pc::keys::kDown;
    default: return {};
  }
}

}  // namespace frontends::terminal
