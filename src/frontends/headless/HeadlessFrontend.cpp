// Scripted keys in, recorded screens and tones out.
#include "frontends/headless/HeadlessFrontend.h"

#include <cctype>

#include "frontends/headless/PngWriter.h"
#include "frontends/headless/ScreenImage.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"

namespace frontends::headless {

namespace {

// Where the script is being read, and on which line.
struct ScriptCursor {
  std::string_view text;
  size_t i = 0;
  int line = 1;
  bool AtEnd() const { return i >= text.size(); }
};

// Skips blanks, line breaks and comments up to the next token.
void SkipSpace(ScriptCursor& in) {
  while (!in.AtEnd()) {
    const char c = in.text[in.i];
    if (c == '\n') {
      ++in.line;
      ++in.i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++in.i;
    } else if (c == '#') {
      while (!in.AtEnd() && in.text[in.i] != '\n') ++in.i;
    } else {
      return;
    }
  }
}

// Quoted text, its opening quote read: the characters up to the closing
// quote, \" and \\ escaped. False when no quote closes it.
bool ReadQuoted(ScriptCursor& in, std::string* literal) {
  while (!in.AtEnd()) {
    const char d = in.text[in.i++];
    if (d == '\\' && !in.AtEnd()) {
      literal->push_back(in.text[in.i++]);
    } else if (d == '"') {
      return true;
    } else {
      if (d == '\n') ++in.line;
      literal->push_back(d);
    }
  }
  return false;
}

// The token up to the next white space.
std::string_view ReadWord(ScriptCursor& in) {
  const size_t start = in.i;
  while (!in.AtEnd() && !std::isspace(static_cast<unsigned char>(in.text[in.i]))) ++in.i;
  return in.text.substr(start, in.i - start);
}

// The file name after Png, on the same line: the next token, or "quoted"
// (without escapes). The error message, or "" when a name was read.
std::string ReadPngName(ScriptCursor& in, std::string* name) {
  while (!in.AtEnd() && (in.text[in.i] == ' ' || in.text[in.i] == '\t' || in.text[in.i] == '\r')) ++in.i;
  if (!in.AtEnd() && in.text[in.i] == '"') {
    const size_t close = in.text.find('"', in.i + 1);
    if (close == std::string_view::npos) return "unterminated quoted text";
    *name = std::string(in.text.substr(in.i + 1, close - in.i - 1));
    in.i = close + 1;
  } else {
    *name = std::string(ReadWord(in));
  }
  return name->empty() ? "Png with no file name" : "";
}

// The cell after Click, on the same line: its row (1-25) and column (1-80)
// as two numbers. The error message, or "" when a cell was read.
std::string ReadClickCell(ScriptCursor& in, std::string* key) {
  int numbers[2] = {0, 0};
  for (int& n : numbers) {
    while (!in.AtEnd() && (in.text[in.i] == ' ' || in.text[in.i] == '\t' || in.text[in.i] == '\r')) ++in.i;
    const std::string_view word = ReadWord(in);
    if (word.empty() || word.size() > 2 || word.find_first_not_of("0123456789") != std::string_view::npos)
      return "Click needs a row and a column";
    n = std::stoi(std::string(word));
  }
  *key = ClickKey(numbers[0], numbers[1]);
  return key->empty() ? "Click off the screen (rows 1-25, columns 1-80)" : "";
}

// A word of more than one character in lower case (the script's own
// words), else "".
std::string ScriptWord(std::string_view word) {
  std::string lower;
  if (word.size() > 1)
    for (char w : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(w))));
  return lower;
}

// The key a token names: a key name, or a single character (UTF-8 for one
// beyond ASCII). "" for none.
std::string KeyOfWord(std::string_view word) {
  std::string key = pc::keys::KeyFromName(word);
  if (key.empty()) {
    std::string cp = pc::cp437::FromUtf8(word, '\0');
    if (cp.size() == 1 && cp[0] != '\0') key = cp;
  }
  return key;
}

}  // namespace

std::vector<ScriptToken> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptToken> out;
  ScriptCursor in{text};
  int pollLine = 0;  // the line of a Poll still waiting for its key, or 0
  auto fail = [&](const std::string& msg) {
    if (error) *error = "line " + std::to_string(in.line) + ": " + msg;
    return out;
  };
  // Appends a key token; the first after a Poll is the polled one.
  auto pushKey = [&](std::string key) {
    out.push_back({false, std::move(key), pollLine != 0, {}});
    pollLine = 0;
  };
  for (SkipSpace(in); !in.AtEnd(); SkipSpace(in)) {
    if (in.text[in.i] == '"') {
      ++in.i;
      std::string literal;
      if (!ReadQuoted(in, &literal)) return fail("unterminated quoted text");
      for (char k : pc::cp437::FromUtf8(literal)) pushKey(pc::keys::Char(static_cast<uint8_t>(k)));
      continue;
    }
    const std::string_view word = ReadWord(in);
    const std::string name = ScriptWord(word);
    if (name == "dump") {
      out.push_back({true, {}, false, {}});
    } else if (name == "poll") {
      pollLine = in.line;
    } else if (name == "click") {
      std::string key;
      if (std::string msg = ReadClickCell(in, &key); !msg.empty()) return fail(msg);
      pushKey(std::move(key));
    } else if (name == "png") {
      ScriptToken t;
      t.dump = true;
      if (std::string msg = ReadPngName(in, &t.png); !msg.empty()) return fail(msg);
      out.push_back(std::move(t));
    } else {
      std::string key = KeyOfWord(word);
      if (key.empty()) return fail("unknown key \"" + std::string(word) + "\"");
      pushKey(std::move(key));
    }
  }
  if (pollLine != 0) {
    in.line = pollLine;
    return fail("Poll with no key after it");
  }
  if (error) error->clear();
  return out;
}

std::string ScreenText(const pc::TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= pc::TextScreen::kRows; ++r) {
    out += pc::cp437::ToUtf8(screen.RowText(r));
    out += '\n';
  }
  return out;
}

void HeadlessFrontend::Type(const std::vector<std::string>& keys) {
  for (const auto& k : keys) script_.push_back({false, k, false, {}});
}

void HeadlessFrontend::Queue(const std::vector<ScriptToken>& tokens) {
  script_.insert(script_.end(), tokens.begin(), tokens.end());
}

void HeadlessFrontend::Present(const pc::Machine& machine) {
  last_ = machine.text;
  lastMode_ = machine.Mode();
  // The pixels are copied only when they changed since the last present.
  const pc::GraphicsScreen& g = machine.graphics;
  if (g.Version() != lastGraphics_.Version() || g.Width() != lastGraphics_.Width() ||
      g.Height() != lastGraphics_.Height())
    lastGraphics_ = g;
}

size_t HeadlessFrontend::KeysLeft() const {
  size_t n = 0;
  for (size_t i = next_; i < script_.size(); ++i)
    if (!script_[i].dump) ++n;
  return n;
}

bool HeadlessFrontend::KeyReady() {
  for (size_t i = next_; i < script_.size(); ++i)
    if (!script_[i].dump) return script_[i].poll;
  return false;
}

std::string HeadlessFrontend::NextKey() {
  if (onWait_) onWait_(last_);
  while (next_ < script_.size()) {
    const ScriptToken& t = script_[next_++];
    if (t.dump && !t.png.empty()) {
      std::string error;
      if (writePngs_ && !WritePng(ScreenImage(lastMode_, last_, lastGraphics_), t.png, &error))
        pngErrors_.push_back(error);
      continue;
    }
    if (t.dump) {
      if (dumpOut_) *dumpOut_ << ScreenText(last_) << std::flush;
      continue;
    }
    return t.key;
  }
  throw ScriptEnded();
}

}  // namespace frontends::headless
