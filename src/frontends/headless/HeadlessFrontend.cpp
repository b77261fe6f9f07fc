// Scripted keys in, recorded screens and tones out.
#include "frontends/headless/HeadlessFrontend.h"

#include <cctype>

#include "frontends/headless/PngWriter.h"
#include "frontends/headless/ScreenImage.h"
#include "pc/Cp437.h"
#include "pc/Keyboard.h"

namespace frontends::headless {

std::vector<ScriptToken> ParseScript(std::string_view text, std::string* error) {
  std::vector<ScriptToken> out;
  int line = 1;
  int pollLine = 0;  // the line of a Poll still waiting for its key, or 0
  size_t i = 0;
  auto fail = [&](const std::string& msg) {
    if (error) *error = "line " + std::to_string(line) + ": " + msg;
    return out;
  };
  // Appends a key token; the first after a Poll is the polled one.
  auto pushKey = [&](std::string key) {
    out.push_back({false, std::move(key), pollLine != 0, {}});
    pollLine = 0;
  };
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"') {
      std::string literal;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char d = text[i++];
        if (d == '\\' && i < text.size()) {
          literal.push_back(text[i++]);
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          if (d == '\n') ++line;
          literal.push_back(d);
        }
      }
      if (!closed) return fail("unterminated quoted text");
      for (char k : pc::cp437::FromUtf8(literal)) pushKey(pc::keys::Char(static_cast<uint8_t>(k)));
      continue;
    }
    size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::string_view word = text.substr(start, i - start);
    if (word.size() > 1) {
      std::string lower;
      for (char w : word) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(w))));
      if (lower == "dump") {
        out.push_back({true, {}, false, {}});
        continue;
      }
      if (lower == "poll") {
        pollLine = line;
        continue;
      }
      if (lower == "png") {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
        std::string name;
        if (i < text.size() && text[i] == '"') {
          size_t close = text.find('"', i + 1);
          if (close == std::string_view::npos) return fail("unterminated quoted text");
          name = std::string(text.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          size_t from = i;
          while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
          name = std::string(text.substr(from, i - from));
        }
        if (name.empty()) return fail("Png with no file name");
        ScriptToken t;
        t.dump = true;
        t.png = std::move(name);
        out.push_back(std::move(t));
        continue;
      }
    }
    std::string key = pc::keys::KeyFromName(word);
    if (key.empty()) {
      // A single non-ASCII character written as UTF-8.
      std::string cp = pc::cp437::FromUtf8(word, '\0');
      if (cp.size() == 1 && cp[0] != '\0') key = cp;
    }
    if (key.empty()) return fail("unknown key \"" + std::string(word) + "\"");
    pushKey(std::move(key));
  }
  if (pollLine != 0) {
    line = pollLine;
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
