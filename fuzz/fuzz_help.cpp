// The help viewer on an arbitrary help file: any bytes, any line lengths,
// separators and page breaks anywhere. Each topic gets enough keys for a
// long run of pages; a file with more pages than keys ends the run there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/Database.h"
#include "frontends/headless/HeadlessFrontend.h"
#include "FuzzSupport.h"
#include "state/App.h"
#include "ui/HelpViewer.h"

namespace {

namespace headless = frontends::headless;

const std::vector<headless::ScriptToken>& Spaces() {
  static const auto tokens = [] {
    std::string script;
    for (int i = 0; i < 64; ++i) script += "Space\n";
    std::string error;
    auto t = headless::ParseScript(script, &error);
    if (!error.empty()) fuzzsupport::Fail("bad fixed key script");
    return t;
  }();
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return -1;  // larger inputs only repeat what smaller ones show
  const std::filesystem::path& dir = fuzzsupport::ScratchDir();
  fuzzsupport::WriteFile(dir / db::kHelp,
                         std::string_view(reinterpret_cast<const char*>(data), size));
  for (int topic : {0, 1, 2, 7}) {
    headless::HeadlessFrontend fe;
    fe.Queue(Spaces());
    state::App app(fe);
    app.db.dir = dir;
    app.helpMissing = false;
    try {
      ui::HelpViewer(app, topic);
    } catch (const headless::ScriptEnded&) {
    }
    (void)headless::ScreenText(app.machine.text);
  }
  return 0;
}
