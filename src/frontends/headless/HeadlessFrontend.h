// The headless front-end: keys come from a script, and every present and tone
// is recorded. Tests drive screens with it; the program's scripted mode uses
// it to run without a terminal and print the screen as text.
//
// Script syntax (ParseScript): tokens separated by blanks or line breaks.
//   a single letter, digit or other printable character   that key
//   F1..F12, Shift-F1.., Ctrl-F1.., Alt-F1..               function keys
//   Enter Esc Tab Shift-Tab Up Down Left Right PgUp PgDn
//   Home End Ins Del Space Backspace                       named keys
//   "literal text"                                        its characters (UTF-8,
//                                                          typed as CP437; \" and \\ escape)
//   Dump                                                   write the screen out
//   Png FILE                                               write the screen as a PNG
//                                                          file (the next token, or
//                                                          "quoted", is its name)
//   Click ROW COL                                          a mouse click on that cell
//                                                          (row 1-25, column 1-80; the
//                                                          two numbers on the same line)
//   Poll                                                   the next key may be taken
//                                                          at a keyboard poll
//   # ...                                                  a comment to the end of the line
// Names are not case-sensitive. A key is typed only when the program waits
// for one; the program never sees keys "typed ahead" of its polls: KeyReady
// is false for it. A key after Poll (the first character of quoted text) is
// typed at the program's next poll instead, or at its next wait if that
// comes first: KeyReady is true while it is the next key, and NextKey hands
// it over. That is how a script stops a job that polls the keyboard (a print
// run). Dump tokens stay where they are in the order: the ones before a key
// write the screen when that key is taken, at a wait or at a poll (the
// screen as the program presented it there), so "Dump Poll Esc" and
// "Poll Dump Esc" are the same. A program that empties the keyboard before
// it waits (ui::FlushKeys) takes a polled key there and drops it, as it
// drops a key typed on a real keyboard before the question. A Png token
// stands in the order as a Dump does and writes the same screen as a
// picture (ScreenImage): a graphics screen at its own size, the text screen
// in 8 x 16 cells.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/Frontend.h"

namespace frontends::headless {

struct ScriptToken {
  bool dump = false;  // write the screen instead of typing a key
  std::string key;    // the PC key string otherwise
  bool poll = false;  // the key may be taken at a keyboard poll (after Poll)
  std::string png;    // with dump: write a PNG file of this name, not the text
};

// Parses a script; on a bad token, sets *error ("line N: ...") and returns
// what was read before it. Poll marks the key token after it (Dump tokens
// between are kept in place); a Poll with no key after it is an error.
std::vector<ScriptToken> ParseScript(std::string_view text, std::string* error);

// Thrown by NextKey when the script has no keys left: the run is over.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

// The screen as 25 lines of UTF-8 text, trailing blanks kept (80 columns).
std::string ScreenText(const pc::TextScreen& screen);

class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(Capabilities caps = {}) : caps_(caps) {}

  // Appends keys to type. Each string is one key string.
  void Type(const std::vector<std::string>& keys);
  void Type(const std::string& key) { Type(std::vector<std::string>{key}); }
  void Queue(const std::vector<ScriptToken>& tokens);
  // Where Dump tokens write the screen; nullptr ignores them.
  void DumpTo(std::ostream* out) { dumpOut_ = out; }
  // Whether Png tokens write their files (off by default: a test or fuzzer
  // that queues a script writes no file it did not ask for).
  void WritePngs(bool on) { writePngs_ = on; }
  // The messages of Png files that could not be written, in order.
  const std::vector<std::string>& PngErrors() const { return pngErrors_; }

  void Present(const pc::Machine& machine) override;
  std::string NextKey() override;
  // True only when the next key of the script came after a Poll token.
  bool KeyReady() override;
  void Tone(const pc::Tone& tone) override { tones_.push_back(tone); }
  Capabilities Caps() const override { return caps_; }
  void SetCaps(Capabilities caps) { caps_ = caps; }

  // What the program did.
  const std::vector<pc::Tone>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  // The text screen as it was last presented.
  const pc::TextScreen& LastFrame() const { return last_; }
  size_t KeysLeft() const;
  // Called with the screen each time the program takes a key (at a wait, or
  // at a poll that found a polled key), before the key is handed over (lets a
  // test look at intermediate screens).
  void OnWait(std::function<void(const pc::TextScreen&)> hook) { onWait_ = std::move(hook); }

 private:
  Capabilities caps_;
  std::vector<ScriptToken> script_;
  size_t next_ = 0;
  std::vector<pc::Tone> tones_;
  pc::TextScreen last_;  // the display as presented last
  pc::VideoMode lastMode_ = pc::VideoMode::Text;
  pc::GraphicsScreen lastGraphics_;
  std::ostream* dumpOut_ = nullptr;
  bool writePngs_ = false;
  std::vector<std::string> pngErrors_;
  std::function<void(const pc::TextScreen&)> onWait_;
};

}  // namespace frontends::headless
