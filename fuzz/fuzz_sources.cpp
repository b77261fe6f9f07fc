// The corvane-db source parsers and the figure assembler on arbitrary text.
//
// Byte 0 picks what reads the rest:
//   0 database.txt   1 materials.txt   2 cores.txt   3 figures.txt
//   4 one outline program (AssembleProgram, then traced on both screens)
//   5 a figure byte program (disassembled, assembled back, traced, drawn)
//   6 the stored-unit converters on each line
// Messages are the only output of a refused text; a parser that says a text
// is fine must have said nothing else.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/CodeTables.h"
#include "db/Writer.h"
#include "figures/ScreenPen.h"
#include "FuzzSupport.h"
#include "pc/GraphicsScreen.h"
#include "tools/FigureAssembler.h"
#include "tools/SourceParser.h"

namespace {

const db::CodeTables& Codes() {
  static const db::CodeTables codes = [] {
    db::CodeTables c;
    db::LoadCodeTables(c);
    return c;
  }();
  return codes;
}

void CheckVerdict(bool ok, const std::vector<std::string>& errors) {
  if (ok != errors.empty()) fuzzsupport::Fail("verdict and messages disagree");
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Draws the program on a whole screen from the figure viewport's start
// point; a program the check passed must light nothing outside the viewport.
void Draw(std::string_view program, tools::FigureScreen screen, bool passed) {
  const tools::FigureArea a = tools::FigureAreaOf(screen);
  const bool cga = screen == tools::FigureScreen::kCga;
  pc::GraphicsScreen g;
  g.Reset(640, cga ? 200 : 350, cga ? 2 : 16);
  g.MoveTo(a.x1 + a.penX, a.y1 + a.penY);
  figures::ScreenPen pen(g, 15);
  figures::RunFigureProgram(program, screen, pen);
  if (!passed) return;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x)
      if (g.At(x, y) != 0 && (x < a.x1 || x > a.x2 || y < a.y1 || y > a.y2))
        fuzzsupport::Fail("the screen draws outside the viewport of a figure the check passed");
}

void Trace(std::string_view program, bool draw = false) {
  for (auto screen : {tools::FigureScreen::kCga, tools::FigureScreen::kEga}) {
    const auto overflow = tools::TraceFigure(program, screen);
    if (overflow && overflow->instructionOffset >= program.size())
      fuzzsupport::Fail("overflow reported past the program");
    if (draw) Draw(program, screen, !overflow);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (size > 64 * 1024) return -1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> errors;
  switch (data[0] % 7) {
    case 0: {
      db::DatabaseContents out;
      CheckVerdict(tools::ParseDatabaseSource(text, "database.txt", out, errors), errors);
      break;
    }
    case 1: {
      std::vector<db::MaterialEntry> out;
      CheckVerdict(tools::ParseMaterialSource(text, "materials.txt", Codes(), out, errors), errors);
      break;
    }
    case 2: {
      std::vector<db::CoreEntry> out;
      CheckVerdict(tools::ParseCoreSource(text, "cores.txt", Codes(), 12, out, errors), errors);
      break;
    }
    case 3: {
      std::vector<db::FigureEntrySource> out;
      CheckVerdict(tools::AssembleFigures(text, "figures.txt", out, errors), errors);
      break;
    }
    case 4: {
      std::vector<tools::ProgramLine> lines;
      int number = 1;
      for (std::string_view l : Lines(text)) lines.push_back({number++, l});
      std::vector<std::pair<size_t, int>> lineOfOffset;
      const std::string bytes = tools::AssembleProgram(lines, "figures.txt", errors, &lineOfOffset);
      for (const auto& [offset, line] : lineOfOffset)
        if (offset > bytes.size()) fuzzsupport::Fail("line offset past the program");
      Trace(bytes);
      (void)tools::DisassembleProgram(bytes);
      break;
    }
    case 5: {
      Trace(text, true);
      // The disassembly is the assembler's own syntax, so it must read back
      // as the same bytes.
      const std::vector<std::string> listing = tools::DisassembleProgram(text);
      std::vector<tools::ProgramLine> lines;
      for (size_t i = 0; i < listing.size(); ++i)
        lines.push_back({static_cast<int>(i + 1), listing[i]});
      const std::string again = tools::AssembleProgram(lines, "figures.txt", errors);
      if (!errors.empty()) fuzzsupport::Fail("a disassembly does not assemble");
      if (again != text) fuzzsupport::Fail("disassemble then assemble changes the program");
      break;
    }
    case 6: {
      for (std::string_view l : Lines(text)) {
        int16_t stored = 0;
        uint8_t tolerance = 0;
        (void)tools::DimensionToStored(l, stored);
        (void)tools::WeightToStored(l, stored);
        for (int decimals = 0; decimals <= 4; ++decimals)
          (void)tools::ScaledToStored(l, decimals, "cm", stored);
        (void)tools::ToleranceToStored(l, tolerance);
        uint8_t vendor = 0, type = 0, name = 0;
        (void)tools::FindMaterialCode(Codes(), l, vendor, type, name);
      }
      break;
    }
  }
  return 0;
}
