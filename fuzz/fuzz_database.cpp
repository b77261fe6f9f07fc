// A whole damaged database: start-up and a few screens on eight files made
// from the input.
//
// Input layout (pack_database.py builds it from a database folder):
//   byte 0        options: bits 0-1 pick the switches ("", "/EGA", "/CGA",
//                 "/NGT"), bit 2 an EGA display, bit 3 (without
//                 bit 2) a monochrome one, bit 4 adds "/BW"
//   then, for core.db1, core.db2, core.db3, index.db, material.db1,
//   material.db2, material.db3 and FIGURES.db1 in this order:
//                 a 16-bit little-endian length and that many bytes; the
//                 length 0xFFFF (or the end of the input) leaves the file out
// A length longer than what is left takes what is left, so every file stays
// under 64 KiB and an input runs in milliseconds.
//
// After start-up every record of the files is read through the guarded
// readers (the first few hundred of each), then the core selection screen
// and the main menu run on fixed key scripts until the keys run out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cores/CoreSelectionMenu.h"
#include "db/Database.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "FuzzSupport.h"
#include "shell/MainMenu.h"
#include "shell/StartUp.h"
#include "state/App.h"

namespace {

namespace headless = frontends::headless;

constexpr std::array<const char*, 8> kFiles = {db::kCore1,     db::kCore2,     db::kCore3,
                                               db::kIndex,     db::kMaterial1, db::kMaterial2,
                                               db::kMaterial3, db::kFigures};
constexpr const char* kSwitches[] = {"", "/EGA", "/CGA", "/NGT"};

// Key scripts for the core selection screen; each run starts on the screen
// afresh. Between them they reach the range editors, the searches, the tag
// menus, the browse, the detail and the compare view, the sort and the
// statistics.
constexpr const char* kSelectionScripts[] = {
    "8 Enter 1 Enter F10",
    "0 \"E\" Enter Esc",
    "S Space Space Esc",
    "F3 PgDn End F4 Esc",
    "M Y N Esc",
    "F3 Down Down F4 PgDn PgDn F6 End Home F3 Esc",
    "F4 R Shift-F4 PgDn PgUp F3 J \"2\" Enter Esc",
    "F6 PgDn PgDn End F4 F6 F8 Space Esc",
    "Shift-F4 Down Down PgDn Esc",
    "2 Enter Space Down Space Enter 3 Enter Space Enter 5 Enter Space Enter F3 End Esc",
    "6 Enter Down Enter \"1\" Enter \"30\" Enter 9 Enter \"0.1\" Enter \"9\" Enter F3 Esc",
    "1 3 Enter Enter Down Enter Esc 1 4 Enter Enter Down Enter Esc 1 5 Enter Enter Esc",
    "F9 Space Esc Shift-F9 Space Esc F7 Esc F1 Space Esc F2 Esc",
};
// The main menu, for the materials side and the other functions.
constexpr const char* kMenuScript =
    "F2 Enter Space Down Enter F3 PgDn End F4 Esc Esc Esc F9 Space Esc F6 Esc F5 Esc F4 Esc F1 "
    "Space Esc F10";

// The App keeps a reference to its front-end; this one hands every call to
// a fresh headless front-end per script, so keys left by a screen that
// returned early never leak into the next run.
class Relay : public frontends::Frontend {
 public:
  explicit Relay(frontends::Capabilities caps) : caps_(caps) { Next({}); }
  void Next(const std::vector<headless::ScriptToken>& tokens) {
    current_ = std::make_unique<headless::HeadlessFrontend>(caps_);
    current_->Queue(tokens);
  }
  void Present(const pc::Machine& machine) override { current_->Present(machine); }
  std::string NextKey() override { return current_->NextKey(); }
  bool KeyReady() override { return current_->KeyReady(); }
  void Tone(const pc::Tone& tone) override { current_->Tone(tone); }
  frontends::Capabilities Caps() const override { return caps_; }

 private:
  frontends::Capabilities caps_;
  std::unique_ptr<headless::HeadlessFrontend> current_;
};

std::vector<headless::ScriptToken> Tokens(const char* script) {
  std::string error;
  auto tokens = headless::ParseScript(script, &error);
  if (!error.empty()) fuzzsupport::Fail(("bad fixed key script: " + error).c_str());
  return tokens;
}

const std::vector<std::vector<headless::ScriptToken>>& SelectionScripts() {
  static const auto scripts = [] {
    std::vector<std::vector<headless::ScriptToken>> s;
    for (const char* text : kSelectionScripts) s.push_back(Tokens(text));
    return s;
  }();
  return scripts;
}

template <typename F>
void RunScript(state::App& app, Relay& relay, const std::vector<headless::ScriptToken>& keys, F screen) {
  relay.Next(keys);
  try {
    screen(app);
  } catch (const headless::ScriptEnded&) {
  }
}

// Every guarded reader on the records start-up left, and on numbers just
// outside them.
void ReadEverything(state::App& app) {
  db::Database& d = app.db;
  constexpr int kLimit = 300;
  for (int r = -1; r <= std::min(d.materialCount, kLimit) + 1; ++r) {
    db::ReadMaterial(d, r);
    (void)db::MaterialDisplayName(d, d.material);
    (void)db::ReadMaterialNotes(d, d.material.notesOffset);
    db::CurveRecord curve;
    for (int k = 0; k <= db::kCurveCount + 1; ++k) (void)db::ReadCurve(d, k, curve);
  }
  for (int r = -1; r <= std::min(d.coreCount, kLimit) + 2; ++r) {
    db::ReadCore(d, r);
    db::ReadDimensions(d);
    db::ReadPartNumber(d);
    db::ReadCoreNotes(d);
    (void)db::CoreMaterialName(d, d.core);
    db::DecodeDimensions(d);
    (void)db::ReadFigure(d, d.core.figureNumber);
  }
  (void)db::ReadIndexColumns(d);
  for (int column = 0; column <= 5; ++column) (void)db::ReadIndexColumn(d, column);
  for (int k = -1; k <= std::min(d.figureCount, kLimit) + 1; ++k) (void)db::ReadFigure(d, k);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A small help file, so F1 shows a topic rather than the missing-file box.
  fuzzsupport::WriteFile(fuzzsupport::ScratchDir() / db::kHelp,
                         "Help\n#\nOne\n!\nTwo\n#\nThree\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = fuzzsupport::ScratchDir();
  const uint8_t options = size > 0 ? data[0] : 0;
  size_t p = size > 0 ? 1 : 0;
  for (const char* name : kFiles) {
    if (p + 2 > size) {
      fuzzsupport::RemoveFile(dir / name);
      p = size;
      continue;
    }
    const size_t length = data[p] | (data[p + 1] << 8);
    p += 2;
    if (length == 0xFFFF) {
      fuzzsupport::RemoveFile(dir / name);
      continue;
    }
    const size_t take = std::min(length, size - p);
    fuzzsupport::WriteFile(dir / name,
                           std::string_view(reinterpret_cast<const char*>(data + p), take));
    p += take;
  }

  frontends::Capabilities caps;
  caps.adapter = (options & 4)   ? frontends::Adapter::kEga
                 : (options & 8) ? frontends::Adapter::kMono
                                 : frontends::Adapter::kCga;
  Relay relay(caps);
  state::App app(relay);
  app.db.dir = dir;
  std::string commandLine = kSwitches[options & 3];
  if (options & 16) commandLine += " /BW";

  bool started = false;
  RunScript(app, relay, Tokens("Space Space Space Space"), [&](state::App& a) {
    started = shell::StartUp(a, commandLine);
  });
  if (!started) return 0;

  ReadEverything(app);
  for (const auto& keys : SelectionScripts())
    RunScript(app, relay, keys, [](state::App& a) { cores::CoreSelectionMenu(a); });
  static const auto menuKeys = Tokens(kMenuScript);
  RunScript(app, relay, menuKeys, [](state::App& a) { shell::MainMenu(a); });
  (void)headless::ScreenText(app.machine.text);
  return 0;
}
