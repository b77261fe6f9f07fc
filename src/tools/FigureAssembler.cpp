// Assembler, disassembler and pen tracer for the outline figure programs.
//
// figures.txt holds one block per figure:
//
//   figure 1  E core pair
//   cga
//     rect 150 31
//     dimh 75 ; label "A"
//   ega
//     ...
//
// Each program is traced with the shared interpreter and its bounds pen
// (outlines/FigureBounds.h), so that the builder refuses a figure that would
// be clipped at the edge of its area.
#include "tools/FigureAssembler.h"

#include "tools/SourceBlocks.h"
#include "tools/SourceText.h"

namespace tools {

namespace {

// ---------------------------------------------------------------- assembler helpers

// One instruction's text: mnemonic (or opcode number) and arguments.
void AssembleInstruction(std::string_view text, int line, ErrorList& errors, std::string& out) {
  const std::vector<std::string_view> words = SplitWords(text);
  if (words.empty()) return;  // an empty piece between two ';'
  const std::string_view head = words[0];
  const std::string name = Lower(head);

  if (name == "label") {
    if (words.size() != 2) {
      errors.Add(line, head, "takes 1 argument, " + std::to_string(words.size() - 1) + " given");
      return;
    }
    const std::string_view q = words[1];
    if (q.size() != 3 || q.front() != '"' || q.back() != '"') {
      errors.Add(line, head, "expects one character in double quotes, such as \"A\"");
      return;
    }
    if (!IsFigureGlyph(static_cast<uint8_t>(q[1]))) {
      errors.Add(line, head, std::string(q) + " has no glyph (A-I, 0-9, /, . and d have one)");
      return;
    }
    out.push_back(q[1]);
    return;
  }

  std::vector<long> arguments;
  bool argumentsOk = true;
  for (size_t i = 1; i < words.size(); ++i) {
    const auto v = ParseWhole(words[i], 0, 255);
    if (!v) {
      errors.Add(line, head, "argument " + std::string(words[i]) + " is not a number in 0..255");
      argumentsOk = false;
      continue;
    }
    arguments.push_back(*v);
  }
  if (!argumentsOk) return;

  if (name == "byte") {
    if (arguments.empty()) {
      errors.Add(line, head, "needs at least 1 argument");
      return;
    }
    for (long v : arguments) out.push_back(static_cast<char>(v));
    return;
  }

  const FigureInstruction* ins = FindFigureMnemonic(name);
  if (!ins && !head.empty() && head[0] >= '0' && head[0] <= '9') {
    const auto code = ParseWhole(head, 0, 255);
    if (!code) {
      errors.Add(line, head, "opcode is not a number in 0..255");
      return;
    }
    ins = FindFigureInstruction(static_cast<uint8_t>(*code));
    if (!ins) {
      errors.Add(line, head, "unknown opcode " + std::string(head));
      return;
    }
  }
  if (!ins) {
    errors.Add(line, head, "unknown mnemonic");
    return;
  }
  if (static_cast<int>(arguments.size()) != ins->argumentCount) {
    errors.Add(line, head,
               "takes " + std::to_string(ins->argumentCount) +
                   (ins->argumentCount == 1 ? " argument, " : " arguments, ") +
                   std::to_string(arguments.size()) + " given");
    return;
  }
  out.push_back(static_cast<char>(ins->opcode));
  for (long v : arguments) out.push_back(static_cast<char>(v));
}

// The figure being collected while reading figures.txt.
struct FigureBlock {
  int headerLine = 0;
  bool hasCga = false, hasEga = false;
  std::vector<ProgramLine> cga, ega;
};

}  // namespace

// ---------------------------------------------------------------- public

std::string AssembleProgram(std::span<const ProgramLine> lines, const std::string& fileName,
                            std::vector<std::string>& errors,
                            std::vector<std::pair<size_t, int>>* lineOfOffset) {
  ErrorList list(errors, fileName);
  std::string out;
  for (const ProgramLine& line : lines) {
    // '#' starts a comment here too: no instruction uses the character.
    std::string_view rest = line.text.substr(0, line.text.find('#'));
    while (true) {
      const size_t semi = rest.find(';');
      if (lineOfOffset) lineOfOffset->push_back({out.size(), line.number});
      AssembleInstruction(Trim(rest.substr(0, semi)), line.number, list, out);
      if (semi == std::string_view::npos) break;
      rest.remove_prefix(semi + 1);
    }
  }
  return out;
}

namespace {

// The figure blocks of a figures source: each "figure n" line opens one,
// its "cga" and "ega" lines open its two programs, and every other line is
// an instruction of the program open.
std::vector<FigureBlock> ReadFigureBlocks(std::string_view text, ErrorList& list) {
  std::vector<FigureBlock> blocks;
  std::vector<ProgramLine>* section = nullptr;
  for (const SourceLine& line : SplitSourceLines(text)) {
    const std::string key = Lower(line.key);
    if (key == "figure") {
      const std::vector<std::string_view> words = SplitWords(line.value);
      const int expected = static_cast<int>(blocks.size()) + 1;
      const auto number = words.empty() ? std::nullopt : ParseWhole(words[0], 0, 32767);
      if (!number || *number != expected)
        list.Add(line.number, line.key,
                 "figure " + std::to_string(expected) + " expected (figures are numbered 1, 2, 3 "
                 "in order), " + (words.empty() ? std::string("no number") : std::string(words[0])) +
                 " given");
      blocks.push_back({});
      blocks.back().headerLine = line.number;
      section = nullptr;
      continue;
    }
    if (key == "cga" || key == "ega") {
      if (blocks.empty()) {
        list.Add(line.number, line.key, "outside a figure block");
        continue;
      }
      FigureBlock& b = blocks.back();
      bool& has = key == "cga" ? b.hasCga : b.hasEga;
      if (has) list.Add(line.number, line.key, "given twice in figure " +
                                                   std::to_string(blocks.size()));
      has = true;
      section = key == "cga" ? &b.cga : &b.ega;
      if (!line.value.empty()) section->push_back({line.number, line.value});
      continue;
    }
    if (!section) {
      list.Add(line.number, line.key, "not inside the cga or ega program of a figure");
      continue;
    }
    // The key is part of the instruction; give the assembler the whole line.
    const char* start = line.key.data();
    const char* end = line.value.empty() ? line.key.data() + line.key.size()
                                         : line.value.data() + line.value.size();
    section->push_back({line.number, std::string_view(start, static_cast<size_t>(end - start))});
  }
  return blocks;
}

// The CGA or EGA program of figure `k` (from 0) assembled; an error when
// the block lacks it, and when it draws outside its screen's figure area,
// at the line of the instruction that does.
std::string AssembleScreenProgram(const FigureBlock& b, size_t k, bool ega, const std::string& fileName,
                                  std::vector<std::string>& errors, ErrorList& list) {
  const char* name = ega ? "ega" : "cga";
  if (!(ega ? b.hasEga : b.hasCga)) {
    list.Add(b.headerLine, name, "figure " + std::to_string(k + 1) + " has no " + name + " program");
    return {};
  }
  std::vector<std::pair<size_t, int>> lines;
  const size_t before = errors.size();
  std::string bytes = AssembleProgram(ega ? b.ega : b.cga, fileName, errors, &lines);
  if (errors.size() != before) return bytes;
  const FigureScreen screen = ega ? FigureScreen::kEga : FigureScreen::kCga;
  if (const auto overflow = TraceFigure(bytes, screen)) {
    int lineNumber = b.headerLine;
    for (const auto& [offset, number] : lines)
      if (offset <= overflow->instructionOffset) lineNumber = number;
    const FigureInstruction* ins = FindFigureInstruction(static_cast<uint8_t>(bytes[overflow->instructionOffset]));
    const FigureArea area = FigureAreaOf(screen);
    list.Add(lineNumber, ins ? ins->mnemonic : "label",
             std::string("figure ") + std::to_string(k + 1) + " draws outside the " + name + " area at (" +
                 std::to_string(overflow->x) + "," + std::to_string(overflow->y) + "); the area holds x 0.." +
                 std::to_string(area.Width() - 1) + ", y 0.." + std::to_string(area.Height() - 1));
  }
  return bytes;
}

}  // namespace

bool AssembleFigures(std::string_view text, const std::string& fileName,
                     std::vector<db::FigureEntrySource>& out, std::vector<std::string>& errors) {
  ErrorList list(errors, fileName);
  const size_t errorsBefore = errors.size();
  const std::vector<FigureBlock> blocks = ReadFigureBlocks(text, list);
  out.clear();
  for (size_t k = 0; k < blocks.size(); ++k) {
    db::FigureEntrySource figure;
    figure.cga = AssembleScreenProgram(blocks[k], k, false, fileName, errors, list);
    figure.ega = AssembleScreenProgram(blocks[k], k, true, fileName, errors, list);
    out.push_back(std::move(figure));
  }
  return errors.size() == errorsBefore;
}

std::vector<std::string> DisassembleProgram(std::string_view program) {
  std::vector<std::string> lines;
  size_t p = 0;
  while (p < program.size()) {
    const uint8_t op = static_cast<uint8_t>(program[p]);
    if (IsFigureGlyph(op)) {
      lines.push_back(std::string("label \"") + static_cast<char>(op) + "\"");
      ++p;
      continue;
    }
    const FigureInstruction* ins = FindFigureInstruction(op);
    if (!ins || p + 1 + static_cast<size_t>(ins->argumentCount) > program.size()) {
      // A byte the drawer skips, or an instruction the program cuts short.
      std::string raw = "byte";
      const size_t end = ins ? program.size() : p + 1;
      for (; p < end; ++p) raw += " " + std::to_string(static_cast<uint8_t>(program[p]));
      lines.push_back(raw);
      continue;
    }
    std::string text = ins->mnemonic;
    ++p;
    for (int i = 0; i < ins->argumentCount; ++i)
      text += " " + std::to_string(static_cast<uint8_t>(program[p++]));
    lines.push_back(text);
  }
  return lines;
}

}  // namespace tools
