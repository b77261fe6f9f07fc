// The output menu's test fixture: cores in a small database, output files
// in a scratch folder and LPT1 a file printer there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corelist/CoreListFixture.h"
#include "outputmenu/OutputMenu.h"
#include "OutputTestSupport.h"

namespace output_test {

namespace fs = std::filesystem;
using corelist_test::CoreListFixture;

// `count` cores ("P1".., Ae r), output files in a scratch folder and LPT1 a
// file printer there.
struct Output : CoreListFixture {
  testsupport::FixtureDb scratch;
  explicit Output(int count) : CoreListFixture(count) { Open(); }
  state::App& Open() {
    state::App& app = CoreListFixture::Open();
    app.output.fileBase = scratch.Dir();
    app.output.printers.dest[0] = Printer().string();
    return app;
  }
  fs::path Printer() { return scratch.Dir() / "lpt1.prn"; }
  fs::path File(const std::string& name) { return scratch.Dir() / name; }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(scratch.Dir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // OutputMenu with `scope`; true when it returned.
  bool Menu(state::OutputScope scope, const std::vector<std::string>& keys) {
    App().output.outputScope = scope;
    h.Keys(keys);
    return h.Run([](state::App& app) { outputmenu::OutputMenu(app); });
  }
  // Every screen the menu waited on, in order.
  std::vector<pc::TextScreen> seen;
  void Watch() {
    h.fe.OnWait([this](const pc::TextScreen& s) { seen.push_back(s); });
  }
};

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace output_test
