// The window's key and text events on any bytes, as the front-end takes them
// from SDL: each event is a type byte, then a key-down's key code and
// modifiers, or a text event's text (up to 31 bytes, cut at a zero byte, as
// SDL hands it over terminated). SDL itself is not started: the translation
// needs no window. A key-down that gives a key string swallows the text
// event after it, as in the front-end. Every key is a PC key string: one
// character, or code 0 and a scan code; typed text gives at most one key
// per character and never a control code; a printable key without
// modifiers types nothing by its key-down (its text does).
#include <SDL_events.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frontends/window/WindowKeys.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word(int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v |= static_cast<uint32_t>(Byte()) << (8 * k);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckKey(const std::string& key) {
  const bool character = key.size() == 1;
  const bool scan = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
  if (!character && !scan) fuzzsupport::Fail("a key string that is neither a character nor a scan code");
}

// The key codes a key-down most often carries: those the translation names,
// then any.
SDL_Keycode KeyCode(Bytes& in) {
  static const SDL_Keycode kKnown[] = {
      SDLK_F1, SDLK_F5, SDLK_F10, SDLK_F12, SDLK_RETURN, SDLK_RETURN2, SDLK_KP_ENTER, SDLK_ESCAPE,
      SDLK_BACKSPACE, SDLK_TAB, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_HOME, SDLK_END,
      SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_INSERT, SDLK_DELETE, SDLK_KP_0, SDLK_KP_1, SDLK_KP_2,
      SDLK_KP_3, SDLK_KP_4, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9, SDLK_KP_PERIOD, SDLK_KP_5,
      SDLK_a, SDLK_z, SDLK_0, SDLK_9, SDLK_MINUS, SDLK_EQUALS, SDLK_SPACE, SDLK_F13, SDLK_CAPSLOCK};
  const uint8_t pick = in.Byte();
  if (pick < sizeof kKnown / sizeof kKnown[0]) return kKnown[pick];
  return static_cast<SDL_Keycode>(in.Word(4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace window = frontends::window;
  Bytes in(data, size);
  bool dropText = false;
  while (!in.Empty()) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    if (in.Byte() & 1) {
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = KeyCode(in);
      e.key.keysym.mod = static_cast<uint16_t>(in.Word(2));
      const std::string key = window::KeyDownString(e.key.keysym.sym, e.key.keysym.mod);
      dropText = !key.empty();
      if (!key.empty()) CheckKey(key);
      const SDL_Keycode sym = e.key.keysym.sym;
      if (!key.empty() && e.key.keysym.mod == 0 && sym >= 32 && sym < 127)
        fuzzsupport::Fail("a printable key without modifiers typed by its key-down");
    } else {
      e.type = SDL_TEXTINPUT;
      const size_t length = in.Byte() % sizeof e.text.text;
      for (size_t k = 0; k < length; ++k) e.text.text[k] = static_cast<char>(in.Byte());
      e.text.text[length] = '\0';  // SDL's text is always terminated
      if (dropText) {
        continue;
      }
      size_t characters = 0;
      for (const char* p = e.text.text; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++characters;
      const std::vector<std::string> keys = window::TextKeys(e.text.text);
      if (keys.size() > characters) fuzzsupport::Fail("text gave more keys than it has characters");
      for (const std::string& key : keys) {
        if (key.size() != 1) fuzzsupport::Fail("typed text gave a key that is not one character");
        if (static_cast<unsigned char>(key[0]) < 32) fuzzsupport::Fail("typed text gave a control key");
      }
    }
  }
  return 0;
}
