// The output file's name, typed, checked and opened, and the failure box.
#include "outputmenu/OutputFile.h"

#include <filesystem>
#include <string_view>

#include "db/Status.h"
#include "output/OutputNames.h"
#include "pc/TextScreen.h"
#include "text/Text.h"
#include "ui/Furniture.h"
#include "ui/Keys.h"
#include "ui/Prompts.h"

namespace outputmenu {

using output::FileMode;
using output::OpenFileSink;
using output::Sink;

// A job that could not finish writing: said in a box, with the system's
// reason (on a second line when it is longer than one), and a pause; the
// destination is already closed.
void FailureBox(state::App& app, bool file, const std::string& why) {
  constexpr size_t kWidth = 40;
  app.machine.text.Clear();
  size_t cut = why.size();
  if (why.size() > kWidth) {
    cut = why.rfind(' ', kWidth);
    if (cut == std::string::npos || cut == 0) cut = kWidth;
  }
  const std::string first = why.substr(0, cut);
  std::string rest = why.substr(cut);
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  const int lines = rest.empty() ? 1 : 2;
  ui::DrawBox(app, {10, 20, 2 + lines, 40});
  ui::PrintAt(app, 11, 21, file ? "The file could not be written" : "The printer output failed");
  ui::PrintAt(app, 12, 21, text::FitText(first, kWidth));
  if (lines == 2) ui::PrintAt(app, 13, 21, text::FitText(rest, kWidth));
  ui::AnyKeyPrompt(app, 12 + lines);
}

namespace {

// A name is refused when it could overwrite the program's own kinds of
// files, or is a pattern rather than a name.
bool RefusedName(const std::string& upper) {
  for (const char* bad : {".EXE", ".COM", ".DB", ".HLP", "?", "*"})
    if (upper.find(bad) != std::string::npos) return true;
  return false;
}

// The name the typed text means: its last component upper-cased (the
// directories as typed, since on this system their case matters), in UTF-8
// as the system's file names are (the keys give code page 437).
std::string OutputName(const std::string& typed) {
  std::filesystem::path p(typed);
  p.replace_filename(text::UpperCase(p.filename().string()));
  return output::Cp437TextToUtf8(p.string());
}

// The file name box: its frame's top-left corner as placed for the menu, its
// width the rest of the screen, so that a name may carry a relative path.
constexpr ui::Box kNameBox{6, 30, 1, pc::TextScreen::kCols - 30 - 1};
constexpr std::string_view kNamePrompt = "File name: ";
// The characters a name may have: the box's inner columns after the prompt.
constexpr int kNameRoom = kNameBox.columns - static_cast<int>(kNamePrompt.size());

// The file name, typed after the prompt in the name box: Enter ends,
// Backspace takes back a character, Esc clears the line, other keys than
// characters are ignored. A character past the box's last column is refused
// with ErrorBuzz (the line does not change): a name cut short without a word
// would name another file than the one meant.
std::string FileNameEntry(state::App& app) {
  pc::TextScreen& s = app.machine.text;
  const int row = kNameBox.top + 1;
  const int start = kNameBox.left + 1 + static_cast<int>(kNamePrompt.size());
  ui::PrintAt(app, row, kNameBox.left + 1, kNamePrompt);
  std::string text;
  s.ShowCursor(true);
  for (;;) {
    s.Locate(row, start + static_cast<int>(text.size()));
    const std::string key = ui::GetRawKey(app);
    if (key.size() != 1) continue;
    const auto c = static_cast<unsigned char>(key[0]);
    if (c == 13) break;
    if (c == 8) {
      if (!text.empty()) {
        text.pop_back();
        ui::PrintAt(app, row, start + static_cast<int>(text.size()), " ");
      }
    } else if (c == 27) {
      ui::PrintAt(app, row, start, std::string(text.size(), ' '));
      text.clear();
    } else if (c >= 32) {
      if (static_cast<int>(text.size()) < kNameRoom) {
        ui::PrintAt(app, row, start + static_cast<int>(text.size()), std::string(1, static_cast<char>(c)));
        text.push_back(static_cast<char>(c));
      } else {
        ui::ErrorBuzz(app);
      }
    }
  }
  s.ShowCursor(false);
  return text;
}

}  // namespace

// Step 3 for the file choices: the name, then overwrite or append. nullptr
// when refused or cancelled (nothing created), or when the file cannot be
// opened (said in the failure box). Whether the file exists is asked as for
// the data files: only an ordinary file counts, and its name is matched
// without regard to case, so the question and the job are about the file
// found. A folder of that name is refused with the failure box, before
// anything is asked or opened.
std::unique_ptr<Sink> OpenOutputFile(state::App& app) {
  ui::DrawBox(app, kNameBox);
  const std::string typed = FileNameEntry(app);
  if (typed.empty()) return nullptr;
  if (RefusedName(text::UpperCase(typed))) return nullptr;
  const std::string name = OutputName(typed);
  if (output::HoldsControlCharacter(name)) {
    FailureBox(app, true, "the name holds a control character");
    return nullptr;
  }
  const std::filesystem::path& base = app.output.fileBase;
  if (std::string why = output::LeavesFolderReason(base, name); !why.empty()) {
    FailureBox(app, true, why);
    return nullptr;
  }
  std::filesystem::path path = base / name;
  FileMode mode = FileMode::kCreate;
  std::error_code ec;
  if (db::FileExists(base, name) == db::kFileFound) {
    path = db::FindFile(base, name);
    ui::DrawBox(app, {7, 21, 1, 42});
    ui::PrintAt(app, 8, 22, "File Exists - (O)ver-write or (A)ppend?");
    const std::string key = ui::GetKey(app);
    if (key == "A") {
      mode = FileMode::kAppend;
    } else if (key != "O") {
      ui::ErrorBuzz(app);
      return nullptr;
    }
  } else if (std::filesystem::is_directory(path, ec)) {
    FailureBox(app, true, name + " is a folder, not a file");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Sink> sink = OpenFileSink(path.string(), mode, &error, app.db.dir);
  if (!sink) FailureBox(app, true, error);
  return sink;
}

}  // namespace outputmenu
