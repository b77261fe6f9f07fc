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
//   # ...                                                  a comment to the end of the line
// Names are not case-sensitive. A key is typed only when the program waits
// for one; the program never sees keys "typed ahead" of its polls.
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
};

// Parses a script; on a bad token, sets *error ("line N: ...") and returns
// what was read before it.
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

  void Present(const pc::Machine& machine) override;
  std::string NextKey() override;
  bool KeyReady() override { return false; }
  void Tone(const pc::Tone& tone) override { tones_.push_back(tone); }
  Capabilities Caps() const override { return caps_; }
  void SetCaps(Capabilities caps) { caps_ = caps; }

  // What the program did.
  const std::vector<pc::Tone>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  int Presents() const { return presents_; }
  // The text screen as it was last presented.
  const pc::TextScreen& LastFrame() const { return last_; }
  size_t KeysLeft() const;
  // Called with the screen each time the program waits for a key, before the
  // key is handed over (lets a test look at intermediate screens).
  void OnWait(std::function<void(const pc::TextScreen&)> hook) { onWait_ = std::move(hook); }

 private:
  Capabilities caps_;
  std::vector<ScriptToken> script_;
  size_t next_ = 0;
  std::vector<pc::Tone> tones_;
  int presents_ = 0;
  pc::TextScreen last_;
  std::ostream* dumpOut_ = nullptr;
  std::function<void(const pc::TextScreen&)> onWait_;
};

}  // namespace frontends::headless
