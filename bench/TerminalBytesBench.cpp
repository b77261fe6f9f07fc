// What the terminal front-end writes to a real pseudo-terminal for one key
// of the core browse, next to how many cells of the 80 x 25 screen that key
// changed: one PgDn in layout 0 (page mode), and one Down in cursor mode
// (F3), which moves the bar by one row. Only the changed cells should be
// sent, so a bar move costs two rows, not a repaint. The sessions and the
// least a terminal needs are those of tests/frontends/program/TerminalBytes.h,
// whose test holds the bytes within 1.5 times that least.
//
// Counters: bytes (written for the key), cells_changed, bytes_per_cell; and
// where the bytes go: sgr_bytes (colour and attribute sequences) and
// glyphs_sent (characters printed, which exceeds cells_changed by the
// unchanged cells written over again where that is shorter than a cursor
// move). least_bytes is the least any terminal could be sent for the same
// change, and over_least the bytes as a multiple of it. first_screen_ms is
// the time from the fork to the first screen's wait on this terminal, which
// answers none of the start-up questions. The time is manual: from typing
// the key to the child waiting again, the key's round trip through the pty,
// the program and the terminal output.
#include <benchmark/benchmark.h>

#include <string>

#include "FixtureDb.h"
#include "frontends/program/TerminalBytes.h"
#include "GeneratedDb.h"

namespace {

using terminalbytes::Step;

// The database of every session; made once and kept for the whole run.
const testsupport::FixtureDb& Database() {
  static testsupport::FixtureDb* fx = [] {
    auto* f = new testsupport::FixtureDb;
    f->contents = testsupport::GenerateContents(terminalbytes::kCores, 7);
    f->Write();
    f->WriteMinimalHelp();
    return f;
  }();
  return *fx;
}

const terminalbytes::Expected& HeadlessExpected() {
  static const terminalbytes::Expected expected = terminalbytes::HeadlessExpected(Database().Dir());
  return expected;
}

void MeasureKey(benchmark::State& state, Step step) {
  if (!terminalbytes::TerminfoHas("xterm-256color")) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  const terminalbytes::Expected& expected = HeadlessExpected();
  const int cells = expected.Cells(step);
  if (cells < 0) {
    state.SkipWithError("the headless run did not reach the browse");
    return;
  }
  double bytes = 0, sgrBytes = 0, glyphs = 0, firstScreen = 0;
  int runs = 0;
  for (auto _ : state) {
    terminalbytes::Measured m;
    std::string error;
    if (!terminalbytes::RunSession(Database().Dir(), step, &m, &error)) {
      state.SkipWithError(error.c_str());
      break;  // the loop must be left by itself after an error
    }
    state.SetIterationTime(m.seconds);
    const terminalbytes::Breakdown b = terminalbytes::TakeApart(m.bytes);
    bytes += static_cast<double>(m.bytes.size());
    sgrBytes += static_cast<double>(b.sgrBytes);
    glyphs += static_cast<double>(b.glyphs);
    firstScreen += m.firstScreenSeconds;
    ++runs;
  }
  if (state.error_occurred() || runs == 0) return;
  bytes /= runs;
  state.counters["bytes"] = bytes;
  state.counters["cells_changed"] = cells;
  state.counters["bytes_per_cell"] = cells > 0 ? bytes / cells : 0;
  state.counters["sgr_bytes"] = sgrBytes / runs;
  state.counters["glyphs_sent"] = glyphs / runs;
  const double least = static_cast<double>(expected.Least(step));
  state.counters["least_bytes"] = least;
  state.counters["over_least"] = least > 0 ? bytes / least : 0;
  state.counters["first_screen_ms"] = firstScreen / runs * 1000;
}

void BM_TerminalBytesBrowsePageDown(benchmark::State& state) { MeasureKey(state, terminalbytes::kPageDown); }
void BM_TerminalBytesCursorBarDown(benchmark::State& state) { MeasureKey(state, terminalbytes::kBarDown); }

BENCHMARK(BM_TerminalBytesBrowsePageDown)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalBytesCursorBarDown)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
