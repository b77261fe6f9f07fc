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
// The tracer runs a program the way the outline drawer does (pen moves,
// lines, circles, the fixed pen strings of the arrows and glyphs) but only
// records where ink would fall, so that the builder can refuse a figure
// that would be clipped at the edge of its area.
#include "tools/FigureAssembler.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/SourceText.h"

namespace tools {

namespace {

// ---------------------------------------------------------------- tables

constexpr FigureInstruction kInstructions[] = {
    {1, "arrowdown", 0},   {2, "arrowup", 0},     {3, "arrowleft", 0},  {4, "arrowright", 0},
    {5, "mdown", 1},       {6, "mup", 1},         {7, "mleft", 1},      {8, "mright", 1},
    {9, "down", 1},        {10, "up", 1},         {11, "left", 1},      {12, "right", 1},
    {13, "dashright", 1},  {14, "dotup", 1},      {15, "rect", 2},      {16, "circle", 1},
    {17, "dashleft", 1},   {18, "arc", 3},        {19, "leader", 0},    {20, "se36", 0},
    {21, "dotdown", 1},    {22, "ne4far", 0},     {23, "nw4far", 0},    {24, "ne4near", 0},
    {25, "nw4near", 0},    {26, "ne4mark", 0},    {27, "ne4", 0},       {28, "se4", 0},
    {29, "sw4", 0},        {30, "nw4", 0},        {31, "headdown", 0},  {32, "headup", 0},
    {33, "headleft", 0},   {34, "headright", 0},  {35, "dashcircle", 1}, {128, "dimv", 1},
    {129, "dimh", 1},      {131, "dimhout", 1},   {132, "dimvout", 1},  {160, "cross", 0},
    {161, "crossflat", 0}, {200, "pause", 0},     {201, "linese", 1},   {202, "linene", 1},
    {203, "linenw", 1},    {204, "linesw", 1},    {205, "smallcross", 0},
};

// The pen strings of the fixed instructions and the glyphs, as the drawer
// runs them; the tracer needs them to know where their ink falls.
struct PenString {
  uint8_t opcode;
  const char* commands;
};

constexpr PenString kPenStrings[] = {
    {1, "NL5NR5BU1NU9NE4NH4BD1"}, {2, "NL5NR5BD1ND9NF4NG4BU1"},
    {3, "NU5ND5BR1NR18NE3NF3BL1"}, {4, "NU5ND5BL1NL18NH3NG3BR1"},
    {19, "NE3NF3R18"}, {20, "F36"}, {22, "bE6e4"}, {23, "bh6h4"}, {24, "e4be6"},
    {25, "h4bh6"}, {26, "be6e4bg10"}, {27, "e4"}, {28, "f4"}, {29, "g4"}, {30, "h4"},
    {31, "NU9NE4NH4BD1"}, {32, "ND9NF4NG4BU1"}, {33, "NR18NE3NF3BL1"}, {34, "NL18NH3NG3BR1"},
    {160, "NL5NR5NU4ND4"}, {161, "NL5NR5NU2ND2"}, {205, "nu2nd2nr4nl4"},
    {'A', "bu3f3d1nl6d2bl6u3e3bd3"}, {'B', "l3u3r4f1d1g1f1d1g1l4u3br3"},
    {'C', "bu3br3l4g2d2f2r4bl3bu3"}, {'D', "bl3u3r3f2d2g2l3u3br3"},
    {'E', "l3u3r5bd6l5u3br3"}, {'F', "l3nd3u3r5bd3bl2"},
    {'G', "bl3u1e2r2f1bd3nl1r1d1g1l3h2u1br3"}, {'H', "L2d3u6bd3r5u3d6bu3bl3"},
    {'I', "bu3nr2nl2d6nr2nl2bu3"}, {'0', "ne3ng3bu3r2f1d4g1l4h1u4e1r2bd3"},
    {'1', "bd3nr2nl2u6ng1d3"}, {'2', "bh3bd1e1r3f1d1g1l3g1d2r5bh2bu1"},
    {'3', "r1e1u1h1l3bd6r3e1u1h1bl1"}, {'4', "l3nu3br3nr1nu3nd3"},
    {'5', "bd3nl2r2u4l4u2r4bd3bl2"}, {'6', "bu1r2f1d2g1l2h1u4e1r2bg2bd1"},
    {'7', "nd3e2u1l4bf2bd1"}, {'8', "br1e1u1h1l2g1d1f1g1d1f1r2e1u1h1bl1"},
    {'9', "r1nd3u3l4g1d1f1r3"}, {'/', "ne3ng3"}, {'.', "bd2r1d1l1u1bu2"},
    {'d', "bu1u1e1r1f1d1g1l1h1bd1"},
};

const char* PenStringOf(uint8_t opcode) {
  for (const PenString& p : kPenStrings)
    if (p.opcode == opcode) return p.commands;
  return nullptr;
}

constexpr std::string_view kGlyphs = "ABCDEFGHI0123456789/.d";

// ---------------------------------------------------------------- tracer

class PenTracer {
 public:
  PenTracer(FigureScreen screen) : area_(FigureAreaOf(screen)), screen_(screen) {
    x_ = area_.penX;
    y_ = area_.penY;
  }

  // Runs one instruction's effect; false once ink has fallen outside.
  bool Run(uint8_t op, const uint8_t* a) {
    switch (op) {
      case 5: y_ += a[0]; break;
      case 6: y_ -= a[0]; break;
      case 7: x_ -= a[0]; break;
      case 8: x_ += a[0]; break;
      case 9: case 21: LineTo(x_, y_ + a[0]); break;
      case 10: case 14: LineTo(x_, y_ - a[0]); break;
      case 11: case 17: LineTo(x_ - a[0], y_); break;
      case 12: case 13: LineTo(x_ + a[0], y_); break;
      case 15: {
        const int x0 = x_, y0 = y_;
        LineTo(x0 + a[0], y0);
        LineTo(x0 + a[0], y0 + a[1]);
        LineTo(x0, y0 + a[1]);
        LineTo(x0, y0);
        break;
      }
      case 16: case 35: Arc(a[0], 0, 2 * std::numbers::pi); break;
      case 18: Arc(a[0], a[1] / 20.0, a[2] / 20.0); break;
      case 128: case 132: {
        const int x0 = x_, y0 = y_;
        y_ = y0 + a[0];
        Commands(PenStringOf(op == 128 ? 1 : 2));
        y_ = y0 - a[0];
        Commands(PenStringOf(op == 128 ? 2 : 1));
        x_ = x0;
        y_ = y0;
        break;
      }
      case 129: case 131: {
        const int x0 = x_, y0 = y_;
        x_ = x0 + a[0];
        Commands(PenStringOf(op == 129 ? 4 : 3));
        x_ = x0 - a[0];
        Commands(PenStringOf(op == 129 ? 3 : 4));
        x_ = x0;
        y_ = y0;
        break;
      }
      case 201: case 202: case 203: case 204: {
        const int d = static_cast<int>(std::lround(a[0] * Stretch()));
        const int dx = (op == 201 || op == 202) ? d : -d;
        const int dy = (op == 201 || op == 204) ? a[0] : -a[0];
        LineTo(x_ + dx, y_ + dy);
        break;
      }
      default:
        if (const char* s = PenStringOf(op)) Commands(s);
        break;
    }
    return inside_;
  }

  int badX() const { return badX_; }
  int badY() const { return badY_; }

 private:
  double Stretch() const { return screen_ == FigureScreen::kCga ? 12.0 / 5.0 : 1.3; }
  double Aspect() const { return screen_ == FigureScreen::kCga ? 5.0 / 12.0 : 35.0 / 48.0; }

  void Ink(int x, int y) {
    if (!inside_) return;
    if (x < 0 || y < 0 || x >= area_.width || y >= area_.height) {
      inside_ = false;
      badX_ = x;
      badY_ = y;
    }
  }

  // A straight line's ink lies between its ends, so the ends decide.
  void LineTo(int x, int y) {
    Ink(x_, y_);
    Ink(x, y);
    x_ = x;
    y_ = y;
  }

  // An arc runs counter-clockwise from `from` to `to`; one whose end angle
  // is the smaller passes through angle 0.
  void Arc(int r, double from, double to) {
    if (to < from) to += 2 * std::numbers::pi;
    const double ry = r * Aspect();
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
      const double t = from + (to - from) * i / steps;
      Ink(static_cast<int>(std::lround(x_ + r * std::cos(t))),
          static_cast<int>(std::lround(y_ - ry * std::sin(t))));
    }
  }

  // The U/D/L/R/E/F/G/H pen language with the B (blind) and N (no
  // advance) prefixes.
  void Commands(const char* s) {
    if (!s) return;
    bool blind = false, back = false;
    while (*s) {
      const char c = static_cast<char>(*s >= 'a' && *s <= 'z' ? *s - 32 : *s);
      ++s;
      if (c == 'B') { blind = true; continue; }
      if (c == 'N') { back = true; continue; }
      int n = 0;
      while (*s >= '0' && *s <= '9') n = n * 10 + (*s++ - '0');
      int dx = 0, dy = 0;
      switch (c) {
        case 'U': dy = -n; break;
        case 'D': dy = n; break;
        case 'L': dx = -n; break;
        case 'R': dx = n; break;
        case 'E': dx = n; dy = -n; break;
        case 'F': dx = n; dy = n; break;
        case 'G': dx = -n; dy = n; break;
        case 'H': dx = -n; dy = -n; break;
        default: break;
      }
      const int x0 = x_, y0 = y_;
      if (blind) {
        x_ += dx;
        y_ += dy;
      } else {
        LineTo(x_ + dx, y_ + dy);
      }
      if (back) {
        x_ = x0;
        y_ = y0;
      }
      blind = back = false;
    }
  }

  FigureArea area_;
  FigureScreen screen_;
  int x_ = 0, y_ = 0;
  bool inside_ = true;
  int badX_ = 0, badY_ = 0;
};

// ---------------------------------------------------------------- assembler helpers

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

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

std::span<const FigureInstruction> FigureInstructions() { return kInstructions; }

const FigureInstruction* FindFigureInstruction(uint8_t opcode) {
  for (const FigureInstruction& i : kInstructions)
    if (i.opcode == opcode) return &i;
  return nullptr;
}

const FigureInstruction* FindFigureMnemonic(std::string_view mnemonic) {
  for (const FigureInstruction& i : kInstructions)
    if (EqualsIgnoringCase(i.mnemonic, mnemonic)) return &i;
  return nullptr;
}

bool IsFigureGlyph(uint8_t opcode) {
  return opcode != 0 && kGlyphs.find(static_cast<char>(opcode)) != std::string_view::npos;
}

FigureArea FigureAreaOf(FigureScreen screen) {
  // The figure area spans columns 1..638 of the screen and rows 95..188
  // (640 x 200) or 170..330 (640 x 350); pen positions count from its corner.
  if (screen == FigureScreen::kCga) return {638, 94, 320, 45};
  return {638, 161, 320, 79};
}

std::optional<FigureOverflow> TraceFigure(std::string_view program, FigureScreen screen) {
  PenTracer pen(screen);
  size_t p = 0;
  while (p < program.size()) {
    const size_t start = p;
    const uint8_t op = static_cast<uint8_t>(program[p++]);
    uint8_t a[3] = {0, 0, 0};
    const FigureInstruction* ins = FindFigureInstruction(op);
    const int count = ins ? ins->argumentCount : 0;
    if (p + static_cast<size_t>(count) > program.size()) break;  // cut short: nothing drawn
    for (int i = 0; i < count; ++i) a[i] = static_cast<uint8_t>(program[p++]);
    if (!pen.Run(op, a)) return FigureOverflow{start, pen.badX(), pen.badY()};
  }
  return std::nullopt;
}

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

bool AssembleFigures(std::string_view text, const std::string& fileName,
                     std::vector<db::FigureEntrySource>& out, std::vector<std::string>& errors) {
  ErrorList list(errors, fileName);
  const size_t errorsBefore = errors.size();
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

  out.clear();
  for (size_t k = 0; k < blocks.size(); ++k) {
    const FigureBlock& b = blocks[k];
    db::FigureEntrySource figure;
    for (int ega = 0; ega < 2; ++ega) {
      const char* name = ega ? "ega" : "cga";
      if (!(ega ? b.hasEga : b.hasCga)) {
        list.Add(b.headerLine, name, "figure " + std::to_string(k + 1) + " has no " + name +
                                         " program");
        continue;
      }
      std::vector<std::pair<size_t, int>> lines;
      const size_t before = errors.size();
      std::string bytes = AssembleProgram(ega ? b.ega : b.cga, fileName, errors, &lines);
      if (errors.size() == before) {
        const FigureScreen screen = ega ? FigureScreen::kEga : FigureScreen::kCga;
        if (const auto overflow = TraceFigure(bytes, screen)) {
          int lineNumber = b.headerLine;
          for (const auto& [offset, number] : lines)
            if (offset <= overflow->instructionOffset) lineNumber = number;
          const FigureInstruction* ins =
              FindFigureInstruction(static_cast<uint8_t>(bytes[overflow->instructionOffset]));
          const FigureArea area = FigureAreaOf(screen);
          list.Add(lineNumber, ins ? ins->mnemonic : "label",
                   std::string("figure ") + std::to_string(k + 1) + " draws outside the " + name +
                       " area at (" + std::to_string(overflow->x) + "," +
                       std::to_string(overflow->y) + "); the area holds x 0.." +
                       std::to_string(area.width - 1) + ", y 0.." +
                       std::to_string(area.height - 1));
        }
      }
      (ega ? figure.ega : figure.cga) = std::move(bytes);
    }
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
