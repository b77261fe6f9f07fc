// The terminal's key bytes through the key decoder: SplitTypedKeys with
// curses' own key_defined as the terminfo lookup, for the entries of xterm,
// tmux and the Linux console (curses set up on /dev/null, no terminal), and
// every input it makes through TranslateKey, TranslateNamedKey and
// TranslateAltKey as the front-end reads them.
//
// Byte 0 picks the terminal (bits 0-1: xterm-256color, tmux-256color,
// linux) and how the rest is read (bits 2-3):
//   0  built: each byte picks a key, odd bytes one of the terminal's own key
//      sequences (kf*, kcu*, khome, ... and the modified kUP5 family),
//      even bytes a plain key; the decoder must give exactly those keys, in
//      order, none lost and none invented, and every cursor, editing and
//      function key must have a PC key;
//   1  the same keys, then the bytes cut at a point the last byte picks:
//      the sequence cut there must not lose or invent a byte;
//   2, 3  raw bytes, escape sequences broken anywhere.
// In every mode the inputs must account for the bytes exactly: each byte
// stays itself, or a run of them that curses knows is its key code.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "frontends/terminal/CursesApi.h"
#include "frontends/terminal/KeyTranslate.h"

namespace {

namespace terminal = frontends::terminal;

struct KeySequence {
  std::string cap;    // the terminfo capability
  std::string bytes;  // what the terminal sends
  int code = 0;       // the curses key code
  bool mustTranslate = false;
};

struct Terminal {
  SCREEN* screen = nullptr;
  terminal::FunctionKeys numbering = terminal::FunctionKeys::kXterm;
  std::vector<KeySequence> keys;
};

std::string Cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

Terminal Open(const char* name) {
  Terminal t;
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  t.screen = newterm(name, out, in);
  if (t.screen == nullptr) {
    std::fprintf(stderr, "fuzz_keys: no terminfo entry %s\n", name);
    return t;
  }
  set_term(t.screen);
  keypad(stdscr, TRUE);
  t.numbering = terminal::FunctionKeysOf(Cap("kf13"), Cap("kf20"));
  std::vector<std::pair<std::string, bool>> caps = {
      {"kcuu1", true}, {"kcud1", true}, {"kcub1", true}, {"kcuf1", true}, {"khome", true},
      {"kend", true},  {"kpp", true},   {"knp", true},   {"kich1", true}, {"kdch1", true},
      {"kcbt", false}, {"kent", false}};
  for (int n = 1; n <= 63; ++n) caps.push_back({"kf" + std::to_string(n), n <= 12});
  for (const char* base : {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kIC", "kDC"})
    for (int m = 2; m <= 8; ++m) caps.push_back({base + std::to_string(m), m <= 6});
  for (const auto& [cap, must] : caps) {
    const std::string bytes = Cap(cap.c_str());
    if (bytes.empty()) continue;
    const int code = key_defined(bytes.c_str());
    // Only sequences that start with Escape are looked up (a lone byte such
    // as kbs's DEL stays itself and is translated as such).
    if (bytes.size() < 2 || bytes[0] != '\x1b' || code <= 255) continue;
    t.keys.push_back({cap, bytes, code, must});
  }
  if (t.keys.empty()) fuzzsupport::Fail("a terminal entry with no key sequence");
  return t;
}

std::vector<Terminal>& Terminals() {
  static std::vector<Terminal> all = [] {
    std::vector<Terminal> t;
    for (const char* name : {"xterm-256color", "tmux-256color", "linux"}) {
      Terminal one = Open(name);
      if (one.screen) t.push_back(std::move(one));
    }
    if (t.empty()) fuzzsupport::Fail("no terminfo entry at all");
    return t;
  }();
  return all;
}

int KeyCode(std::string_view sequence) { return key_defined(std::string(sequence).c_str()); }

// The key the front-end makes of a curses key code.
std::string FromKeyCode(int code, terminal::FunctionKeys numbering) {
  std::string key = terminal::TranslateKey(code, true, numbering);
  if (key.empty())
    if (const char* name = keyname(code)) key = terminal::TranslateNamedKey(name);
  return key;
}

void CheckKeyString(const std::string& key) {
  if (key.size() > 2 || (key.size() == 2 && key[0] != '\0'))
    fuzzsupport::Fail("a key string that is neither a character nor a scan code");
}

// Every input stands for bytes of `bytes` in order: a byte for itself, a key
// code for a run that curses knows as that code.
void CheckAccounted(std::string_view bytes, const std::vector<int>& inputs) {
  size_t at = 0;
  for (int input : inputs) {
    if (input >= 0 && input <= 255) {
      if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) != input)
        fuzzsupport::Fail("the decoder invented or changed a byte");
      ++at;
      continue;
    }
    size_t length = 0;
    for (size_t n = 2; at + n <= bytes.size() && length == 0; ++n)
      if (KeyCode(bytes.substr(at, n)) == input) length = n;
    if (length == 0) fuzzsupport::Fail("the decoder gave a key code that no bytes there stand for");
    at += length;
  }
  if (at != bytes.size()) fuzzsupport::Fail("the decoder lost bytes");
}

void TranslateAll(const std::vector<int>& inputs, terminal::FunctionKeys numbering) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    const int input = inputs[i];
    if (input > 255) {
      CheckKeyString(FromKeyCode(input, numbering));
    } else if (input == 27 && i + 1 < inputs.size() && inputs[i + 1] <= 255) {
      CheckKeyString(terminal::TranslateAltKey(inputs[++i]));
    } else {
      CheckKeyString(terminal::TranslateKey(input, false, numbering));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<Terminal>& all = Terminals();
  const Terminal& t = all[(data[0] & 3) % all.size()];
  set_term(t.screen);
  const int mode = (data[0] >> 2) & 3;

  std::string bytes;
  std::vector<int> expected;
  if (mode >= 2) {
    bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    for (size_t i = 1; i < size; ++i) {
      const uint8_t b = data[i];
      if (b & 1) {
        const KeySequence& k = t.keys[(b >> 1) % t.keys.size()];
        bytes += k.bytes;
        expected.push_back(k.code);
        if (k.mustTranslate && FromKeyCode(k.code, t.numbering).empty())
          fuzzsupport::Fail("a cursor, editing or function key of the terminal has no PC key");
      } else {
        // Plain keys: the printable characters, Tab, Return, BS and DEL.
        static const char kControls[] = {'\t', '\r', '\b', '\x7f'};
        const int c = (b >> 1) < 95 ? 32 + (b >> 1) : kControls[(b >> 1) % 4];
        bytes += static_cast<char>(c);
        expected.push_back(c);
      }
    }
    if (mode == 1 && !bytes.empty()) bytes.resize(data[size - 1] % bytes.size());
  }

  const std::vector<int> inputs = terminal::SplitTypedKeys(bytes, KeyCode);
  if (mode == 0 && inputs != expected) {
    std::fprintf(stderr, "expected:");
    for (int c : expected) std::fprintf(stderr, " %d", c);
    std::fprintf(stderr, "\ngot:     ");
    for (int c : inputs) std::fprintf(stderr, " %d", c);
    std::fprintf(stderr, "\n");
    fuzzsupport::Fail("the decoder lost or invented a key of whole sequences");
  }
  CheckAccounted(bytes, inputs);
  TranslateAll(inputs, t.numbering);
  return 0;
}
