// The figure-program interpreter; see FigureProgram.h for the contract.
#include "figures/FigureProgram.h"

#include <cmath>
#include <string_view>

namespace figures {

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

// The instructions that are a fixed pen command string, and the glyphs.
struct PenString {
  uint8_t opcode;
  const char* commands;
};

// Found by opcode through FigurePenString. The numeric entries take no arguments, and no glyph's
// character code is also an opcode in kInstructions.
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

// Decides which opcodes count as labels, while kPenStrings decides what is drawn; a new glyph
// needs an entry in both, or it is drawn without being listed by FigureLabels.
constexpr std::string_view kGlyphs = "ABCDEFGHI0123456789/.d";

// The dashed circle's pieces: every 0.4 radians from 0 to 5.6 a tenth of a
// radian, and a last one from 5.9 to 6.0.
void DashedCircle(OutlinePen& pen, int r) {
  // Arc leaves the pen at the centre, so no moves are needed between pieces. k = 14 gives 5.6 to
  // 5.7; one more step would run from 6.0 to 6.1.
  for (int k = 0; k <= 14; ++k) pen.Arc(r, 0.4 * k, 0.4 * k + 0.1);
  pen.Arc(r, 5.9, 6.0);
}

// A line of n pixels along (dx, dy) from the pen, in `style`.
void LineBy(OutlinePen& pen, int dx, int dy, uint16_t style = kSolid) {
  const pc::Point at = pen.Position();
  pen.StyledLineTo({at.x + dx, at.y + dy}, style);
}

void MoveBy(OutlinePen& pen, int dx, int dy) {
  const pc::Point at = pen.Position();
  pen.MoveTo({at.x + dx, at.y + dy});
}

// A dimension 2n long centred on the pen: an arrow at each end (the pen
// strings of `first` and then `second`), the pen back where it started.
void Dimension(OutlinePen& pen, bool vertical, int n, uint8_t first, uint8_t second) {
  const int dx = vertical ? 0 : n, dy = vertical ? n : 0;
  // For a vertical n = 10 the pen goes 10 down, 20 up, then 10 down again. It ends at its start
  // only because pen strings 1 to 4 each return to where they began; a net move would shift the
  // second arrow too.
  MoveBy(pen, dx, dy);
  pc::RunPenCommands(FigurePenString(first), pen);
  MoveBy(pen, -2 * dx, -2 * dy);
  pc::RunPenCommands(FigurePenString(second), pen);
  MoveBy(pen, dx, dy);
}

// The argument bytes after an opcode: none for glyphs and unknown bytes.
size_t ArgumentCount(uint8_t op) {
  const FigureInstruction* ins = FindFigureInstruction(op);
  // The table's largest count is 3, the size of the argument array in RunFigureInstruction; an
  // instruction with more needs that array enlarged.
  return ins ? static_cast<size_t>(ins->argumentCount) : 0;
}

void Execute(uint8_t op, const uint8_t* a, FigureScreen screen, OutlinePen& pen) {
  switch (op) {
    case 5: MoveBy(pen, 0, a[0]); break;
    case 6: MoveBy(pen, 0, -a[0]); break;
    case 7: MoveBy(pen, -a[0], 0); break;
    case 8: MoveBy(pen, a[0], 0); break;
    case 9: LineBy(pen, 0, a[0]); break;
    case 10: LineBy(pen, 0, -a[0]); break;
    case 11: LineBy(pen, -a[0], 0); break;
    case 12: LineBy(pen, a[0], 0); break;
    case 13: LineBy(pen, a[0], 0, kDashed); break;
    case 14: LineBy(pen, 0, -a[0], kDotted); break;
    case 17: LineBy(pen, -a[0], 0, kDashed); break;
    case 21: LineBy(pen, 0, a[0], kDotted); break;
    // The sides run right, down, left and up, so the pen ends at the corner it started from.
    // Arguments 4 and 3 visit (4,0), (4,3), (0,3) and (0,0) relative to it.
    case 15:
      LineBy(pen, a[0], 0);
      LineBy(pen, 0, a[1]);
      LineBy(pen, -a[0], 0);
      LineBy(pen, 0, -a[1]);
      break;
    case 16: pen.Circle(a[0]); break;
    // Angles are in twentieths of a radian, so one byte reaches 12.75; 20 and 40 give an arc from
    // 1.0 to 2.0.
    case 18: pen.Arc(a[0], a[1] / 20.0, a[2] / 20.0); break;
    case 35: DashedCircle(pen, a[0]); break;
    // In this order the arrows point outwards with their shafts between the ends; 131 and 132 swap
    // the strings, so the shafts lie outside and the arrows point inwards.
    case 128: Dimension(pen, true, a[0], 1, 2); break;
    case 129: Dimension(pen, false, a[0], 4, 3); break;
    case 131: Dimension(pen, false, a[0], 3, 4); break;
    case 132: Dimension(pen, true, a[0], 2, 1); break;
    case 200: pen.Pause(); break;
    case 201: case 202: case 203: case 204: {
      // Only the horizontal part is stretched and rounded: 10 gives 24 across on the 640 x 200
      // screen and 13 on the other, with 10 rows either way.
      const int d = static_cast<int>(std::lround(a[0] * XStretch(screen)));
      LineBy(pen, op == 201 || op == 202 ? d : -d, op == 201 || op == 204 ? a[0] : -a[0]);
      break;
    }
    default:
      if (const char* s = FigurePenString(op)) pc::RunPenCommands(s, pen);
      break;  // a byte no instruction has: skipped
  }
}

}  // namespace

// ---------------------------------------------------------------- public

FigureArea FigureAreaOf(FigureScreen screen) {
  if (screen == FigureScreen::kCga) return {1, 95, 638, 188, 320, 45};
  return {1, 170, 638, 330, 320, 79};
}

double CircleAspect(FigureScreen screen) { return screen == FigureScreen::kCga ? 5.0 / 12.0 : 35.0 / 48.0; }

// 12/5 is the inverse of the 640 x 200 aspect, but 1.3 is not the inverse of 35/48 (about 1.37),
// so neither function can be derived from the other.
double XStretch(FigureScreen screen) { return screen == FigureScreen::kCga ? 12.0 / 5.0 : 1.3; }

std::span<const FigureInstruction> FigureInstructions() { return kInstructions; }

const FigureInstruction* FindFigureInstruction(uint8_t opcode) {
  for (const FigureInstruction& i : kInstructions)
    if (i.opcode == opcode) return &i;
  return nullptr;
}

const FigureInstruction* FindFigureMnemonic(std::string_view mnemonic) {
  // ASCII letters are folded on both sides, so RECT finds rect whatever the locale. The length
  // test comes first, which keeps b[i] in range and refuses prefixes.
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
      if (x != y) return false;
    }
    return true;
  };
  for (const FigureInstruction& i : kInstructions)
    if (same(i.mnemonic, mnemonic)) return &i;
  return nullptr;
}

bool IsFigureGlyph(uint8_t opcode) {
  return opcode != 0 && kGlyphs.find(static_cast<char>(opcode)) != std::string_view::npos;
}

const char* FigurePenString(uint8_t opcode) {
  for (const PenString& p : kPenStrings)
    if (p.opcode == opcode) return p.commands;
  return nullptr;
}

// Steps by the same argument counts as RunFigureInstruction, so both agree on where instructions
// begin. The bytes 9, 65, 65 give one A: the first 65 is the length of a line.
std::string FigureLabels(std::string_view program) {
  std::string labels;
  for (size_t p = 0; p < program.size();) {
    const uint8_t op = static_cast<uint8_t>(program[p++]);
    const size_t count = ArgumentCount(op);
    if (count > program.size() - p) break;  // cut short: nothing of it is drawn
    if (IsFigureGlyph(op)) labels.push_back(static_cast<char>(op));
    p += count;
  }
  return labels;
}

size_t RunFigureInstruction(std::string_view program, size_t p, FigureScreen screen, OutlinePen& pen) {
  if (p >= program.size()) return program.size();
  const uint8_t op = static_cast<uint8_t>(program[p++]);
  const size_t count = ArgumentCount(op);
  // p is at most the size here, so the subtraction cannot wrap. With opcode 15 and a single byte
  // left, 2 > 1 and no side of the rectangle is drawn.
  if (count > program.size() - p) return program.size();  // cut short: the program ends here
  uint8_t a[3] = {0, 0, 0};
  for (size_t i = 0; i < count; ++i) a[i] = static_cast<uint8_t>(program[p++]);
  Execute(op, a, screen, pen);
  return p;
}

void RunFigureProgram(std::string_view program, FigureScreen screen, OutlinePen& pen) {
  // The loop ends because each call made inside the program returns a later position, even for a
  // skipped byte.
  size_t p = 0;
  while (p < program.size()) p = RunFigureInstruction(program, p, screen, pen);
}

}  // namespace figures
