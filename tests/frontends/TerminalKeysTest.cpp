// Terminal input to PC key strings: curses key codes, typed characters, Alt
// with a character, and the extended names of modified cursor keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontends/terminal/KeyTranslate.h"
#include "PtyStreams.h"
#include "pc/Keyboard.h"
// Last: curses' key codes for the tables, and terminfo's entries.
#include "frontends/terminal/CursesApi.h"
#if __has_include(<ncursesw/term.h>)
#include <ncursesw/term.h>
#else
#include <term.h>
#endif

namespace frontends::terminal {
namespace {

using pc::keys::Char;
using pc::keys::Special;

// A key string written as the codes of its characters: "0;59", "13".
std::string Codes(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (!out.empty()) out += ';';
    out += std::to_string(static_cast<unsigned char>(c));
  }
  return out.empty() ? "(none)" : out;
}

struct KeyCase {
  int code;
  std::string expected;
};

TEST(TerminalKeysTest, CursesKeyCodesBecomePcScanCodes) {
  const KeyCase cases[] = {
      {KEY_F(1), Special(59)},   {KEY_F(10), Special(68)},  // plain F1-F10
      {KEY_F(11), Special(133)}, {KEY_F(12), Special(134)},
      {KEY_F(13), Special(84)},  {KEY_F(16), Special(87)},  // Shift-F1, Shift-F4
      {KEY_F(21), Special(92)},  {KEY_F(22), Special(93)},  // Shift-F9, Shift-F10
      {KEY_F(23), Special(135)}, {KEY_F(24), Special(136)},  // Shift-F11, F12
      {KEY_F(25), Special(94)},  {KEY_F(29), Special(98)},  // Ctrl-F1, Ctrl-F5
      {KEY_F(34), Special(103)}, {KEY_F(36), Special(138)},  // Ctrl-F10, Ctrl-F12
      {KEY_F(37), Special(94)},  {KEY_F(48), Special(138)},  // Ctrl+Shift as Ctrl
      {KEY_F(49), Special(104)}, {KEY_F(58), Special(113)},  // Alt-F1, Alt-F10
      {KEY_F(59), Special(139)}, {KEY_F(60), Special(140)},  // Alt-F11, Alt-F12
      {KEY_F(61), Special(104)}, {KEY_F(63), Special(106)},  // Alt+Shift as Alt
      {KEY_UP, Special(72)},     {KEY_DOWN, Special(80)},
      {KEY_LEFT, Special(75)},   {KEY_RIGHT, Special(77)},
      {KEY_HOME, Special(71)},   {KEY_END, Special(79)},
      {KEY_PPAGE, Special(73)},  {KEY_NPAGE, Special(81)},
      {KEY_IC, Special(82)},     {KEY_DC, Special(83)},
      {KEY_BTAB, Special(15)},
      {KEY_SLEFT, Special(75)},  {KEY_SRIGHT, Special(77)},  // Shift: plain, as on the PC
      {KEY_SR, Special(72)},     {KEY_SF, Special(80)},
      {KEY_SHOME, Special(71)},  {KEY_SEND, Special(79)},
      {KEY_A1, Special(71)},     {KEY_C3, Special(81)},  // keypad corners
      {KEY_FIND, Special(71)},   {KEY_SELECT, Special(79)},
      {KEY_ENTER, Char(13)},     {KEY_BACKSPACE, Char(8)},
      {KEY_F(0), ""},            {KEY_B2, ""},
      {KEY_RESIZE, ""},          {KEY_MOUSE, ""},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Codes(TranslateKey(c.code, true)), Codes(c.expected))
        << "curses key " << c.code << " (" << keyname(c.code) << ")";
}

// The Linux console, rxvt and the VT220 number their keys in twenties:
// Shift-F1 to Shift-F10 are kf11-kf20, so the Linux console's Shift-F4
// (CSI 2 6 ~) and Shift-F9 (CSI 3 3 ~) are KEY_F(14) and KEY_F(19).
TEST(TerminalKeysTest, TheVt220NumberingTakesKf11ToKf20AsShiftedKeys) {
  const KeyCase cases[] = {
      {KEY_F(1), Special(59)},   {KEY_F(10), Special(68)},   // plain F1-F10
      {KEY_F(11), Special(84)},  {KEY_F(12), Special(85)},   // Shift-F1, F2 (the console's F11, F12)
      {KEY_F(14), Special(87)},  {KEY_F(19), Special(92)},   // Shift-F4, Shift-F9
      {KEY_F(20), Special(93)},                               // Shift-F10
      {KEY_F(21), Special(135)}, {KEY_F(22), Special(136)},  // rxvt's Shift-F11, F12
      {KEY_F(23), Special(94)},  {KEY_F(32), Special(103)},  // rxvt's Ctrl-F1, Ctrl-F10
      {KEY_F(33), Special(94)},  {KEY_F(42), Special(103)},  // Ctrl+Shift as Ctrl
      {KEY_F(43), Special(137)}, {KEY_F(44), Special(138)},  // Ctrl+Shift-F11, F12
      {KEY_F(45), ""},           {KEY_F(63), ""},
      {KEY_UP, Special(72)},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Codes(TranslateKey(c.code, true, FunctionKeys::kVt220)), Codes(c.expected))
        << "curses key " << c.code << " (" << keyname(c.code) << ")";
}

// The numbering of each terminal comes from its own entry's kf13 and kf20,
// read here from the terminfo database as the front-end reads it.
TEST(TerminalKeysTest, TheNumberingIsTheTerminfoEntrys) {
  const struct {
    const char* term;
    FunctionKeys expected;
  } cases[] = {
      {"linux", FunctionKeys::kVt220},          // kf13 CSI 2 5 ~
      {"rxvt", FunctionKeys::kVt220},
      {"vt220", FunctionKeys::kVt220},
      {"xterm", FunctionKeys::kXterm},          // kf13 CSI 1 ; 2 P
      {"xterm-256color", FunctionKeys::kXterm},
      {"tmux-256color", FunctionKeys::kXterm},
      {"screen", FunctionKeys::kXterm},         // F1-F12 only
  };
  int read = 0;
  for (const auto& c : cases) {
    if (!testsupport::TerminfoHas(c.term)) continue;
    int error = 0;
    ASSERT_EQ(setupterm(c.term, -1, &error), OK) << c.term;
    auto key = [](const char* name) {
      const char* s = tigetstr(const_cast<char*>(name));
      return s == nullptr || s == reinterpret_cast<const char*>(-1) ? std::string() : std::string(s);
    };
    EXPECT_EQ(FunctionKeysOf(key("kf13"), key("kf20")), c.expected) << c.term;
    del_curterm(cur_term);
    ++read;
  }
  if (read == 0) GTEST_SKIP() << "no terminfo entries";
  EXPECT_EQ(FunctionKeysOf("\x1b[25~", "\x1b[34~"), FunctionKeys::kVt220);
  EXPECT_EQ(FunctionKeysOf("\x1b[1;2P", "\x1b[19;2~"), FunctionKeys::kXterm);
  EXPECT_EQ(FunctionKeysOf("", ""), FunctionKeys::kXterm);
}

TEST(TerminalKeysTest, TypedCharactersBecomeCp437WithoutUpperCasing) {
  const KeyCase cases[] = {
      {'\r', Char(13)},   {'\n', Char(13)},  // Enter from either line end
      {127, Char(8)},     {8, Char(8)},      // Backspace as DEL or BS
      {27, Char(27)},     {9, Char(9)},      {' ', Char(32)},
      {'a', Char('a')},   {'Q', Char('Q')},  {'7', Char('7')},
      {0xE9, Char(130)},  // é
      {0xE4, Char(132)},  // ä
      {0xF1, Char(164)},  // ñ
      {0xFC, Char(129)},  // ü
      {0xC4, Char(142)},  // Ä
      {0x2500, Char(196)},  // ─
      {0x20AC, ""},       // € is not in code page 437
      {0x1F600, ""},      // nor is an emoji
      {0, Special(3)},    // Ctrl-@
      {-1, ""},           {0x110000, ""},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Codes(TranslateKey(c.code, false)), Codes(c.expected)) << "character " << c.code;
}

TEST(TerminalKeysTest, AltWithACharacterGivesThePcAltCode) {
  const KeyCase cases[] = {
      {'x', Special(45)},  {'X', Special(45)}, {'q', Special(16)}, {'p', Special(25)},
      {'a', Special(30)},  {'l', Special(38)}, {'z', Special(44)}, {'m', Special(50)},
      {'1', Special(120)}, {'9', Special(128)}, {'0', Special(129)},
      {'-', Special(130)}, {'=', Special(131)},
      {'!', ""},           {'[', ""},          {0xE9, ""},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Codes(TranslateAltKey(c.code)), Codes(c.expected)) << "Alt with " << c.code;
}

TEST(TerminalKeysTest, ModifiedCursorKeysAreFoundByTheirTerminfoNames) {
  struct NamedCase {
    const char* name;
    std::string expected;
  };
  const NamedCase cases[] = {
      {"kLFT5", Special(115)}, {"kRIT5", Special(116)}, {"kEND5", Special(117)},
      {"kNXT5", Special(118)}, {"kHOM5", Special(119)}, {"kPRV5", Special(132)},
      {"kUP5", Special(141)},  {"kDC6", Special(147)},  // Ctrl+Shift as Ctrl
      {"kUP3", Special(152)},  {"kDN4", Special(160)},  // Alt, Alt+Shift
      {"kLFT2", Special(75)},  {"kNXT2", Special(81)},  // Shift: the plain key
      {"kLFT7", ""},           {"kUP8", ""},            // Ctrl+Alt: no PC key
      {"kUP", ""},             {"kXYZ5", ""},           {"KEY_B2", ""}, {"", ""},
  };
  for (const NamedCase& c : cases)
    EXPECT_EQ(Codes(TranslateNamedKey(c.name)), Codes(c.expected)) << c.name;
}

TEST(TerminalKeysTest, TypedAheadBytesSplitIntoKeyCodesAndCharacters) {
  // A terminfo of three keys, answering as key_defined() does.
  auto keyCode = [](std::string_view s) -> int {
    const std::pair<std::string_view, int> keys[] = {
        {"\x1bOP", KEY_F(1)}, {"\x1b[1;5D", 600}, {"\x1b[A", KEY_UP}};  // 600: like kLFT5
    for (auto [sequence, code] : keys) {
      if (s == sequence) return code;
      if (sequence.starts_with(s)) return -1;
    }
    return 0;
  };
  struct Case {
    std::string bytes;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"\x1bOP", {KEY_F(1)}},
      {"a\x1b[A\x1bOPb", {'a', KEY_UP, KEY_F(1), 'b'}},
      {"\x1b[1;5D\x1b[1;5", {600, 27, '[', '1', ';', '5'}},  // the second one is cut off
      {"\x1bx", {27, 'x'}},                                  // Alt-X stays Escape, x
      {"\x1b", {27}},
      {"\x1b\x1bOP", {27, KEY_F(1)}},
      {"\xc3\xa9", {0xc3, 0xa9}},  // UTF-8 bytes stay bytes for curses to join
      {"\x1b[99z", {27, '[', '9', '9', 'z'}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTypedKeys(c.bytes, keyCode), c.expected) << c.bytes;
}

}  // namespace
}  // namespace frontends::terminal
