// The figure assembler: the bytes each instruction becomes, its error
// messages, the disassembler, and the tracer that keeps figures inside
// their drawing area.
#include "tools/FigureAssembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools {
namespace {

std::string Assemble(const std::string& text, std::vector<std::string>& errors, int line = 7) {
  const ProgramLine l{line, text};
  return AssembleProgram(std::span(&l, 1), "figures.txt", errors);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

struct AssemblyCase {
  const char* text;
  std::string bytes;
};

TEST(AssembleProgram, WritesEachOpcodeAndItsArgumentBytes) {
  const AssemblyCase cases[] = {
      {"arrowdown", Bytes({1})},          {"arrowup", Bytes({2})},
      {"arrowleft", Bytes({3})},          {"arrowright", Bytes({4})},
      {"mdown 5", Bytes({5, 5})},         {"mup 6", Bytes({6, 6})},
      {"mleft 7", Bytes({7, 7})},         {"mright 255", Bytes({8, 255})},
      {"down 9", Bytes({9, 9})},          {"up 0", Bytes({10, 0})},
      {"left 2", Bytes({11, 2})},         {"right 3", Bytes({12, 3})},
      {"dashright 40", Bytes({13, 40})},  {"dotup 4", Bytes({14, 4})},
      {"rect 40 20", Bytes({15, 40, 20})}, {"circle 16", Bytes({16, 16})},
      {"dashleft 7", Bytes({17, 7})},     {"arc 30 0 126", Bytes({18, 30, 0, 126})},
      {"leader", Bytes({19})},            {"se36", Bytes({20})},
      {"dotdown 9", Bytes({21, 9})},      {"ne4far", Bytes({22})},
      {"nw4far", Bytes({23})},            {"ne4near", Bytes({24})},
      {"nw4near", Bytes({25})},           {"ne4mark", Bytes({26})},
      {"ne4", Bytes({27})},               {"se4", Bytes({28})},
      {"sw4", Bytes({29})},               {"nw4", Bytes({30})},
      {"headdown", Bytes({31})},          {"headup", Bytes({32})},
      {"headleft", Bytes({33})},          {"headright", Bytes({34})},
      {"dashcircle 12", Bytes({35, 12})}, {"dimv 10", Bytes({128, 10})},
      {"dimh 30", Bytes({129, 30})},      {"dimhout 20", Bytes({131, 20})},
      {"dimvout 8", Bytes({132, 8})},     {"cross", Bytes({160})},
      {"crossflat", Bytes({161})},        {"pause", Bytes({200})},
      {"linese 10", Bytes({201, 10})},    {"linene 10", Bytes({202, 10})},
      {"linenw 10", Bytes({203, 10})},    {"linesw 10", Bytes({204, 10})},
      {"smallcross", Bytes({205})},       {"label \"A\"", Bytes({65})},
      {"label \"I\"", Bytes({73})},       {"label \"0\"", Bytes({48})},
      {"label \"9\"", Bytes({57})},       {"label \"/\"", Bytes({47})},
      {"label \".\"", Bytes({46})},       {"label \"d\"", Bytes({100})},
      {"15 40 20", Bytes({15, 40, 20})},  {"RECT 1 2", Bytes({15, 1, 2})},
      {"byte 99 7", Bytes({99, 7})},      {"mdown 5; mup 6  # two", Bytes({5, 5, 6, 6})},
      {"", ""},
  };
  for (const AssemblyCase& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(Assemble(c.text, errors), c.bytes) << c.text;
    EXPECT_TRUE(errors.empty()) << c.text << ": " << (errors.empty() ? "" : errors[0]);
  }
}

TEST(AssembleProgram, NamesTheLineAndTheMnemonicOfABadInstruction) {
  const std::pair<const char*, const char*> cases[] = {
      {"frob 1", "figures.txt:7: field frob: unknown mnemonic"},
      {"rect 40", "figures.txt:7: field rect: takes 2 arguments, 1 given"},
      {"dimv", "figures.txt:7: field dimv: takes 1 argument, 0 given"},
      {"cross 1", "figures.txt:7: field cross: takes 0 arguments, 1 given"},
      {"dimh 256", "figures.txt:7: field dimh: argument 256 is not a number in 0..255"},
      {"circle -3", "figures.txt:7: field circle: argument -3 is not a number in 0..255"},
      {"label \"J\"", "figures.txt:7: field label: \"J\" has no glyph (A-I, 0-9, /, . and d have one)"},
      {"label A", "figures.txt:7: field label: expects one character in double quotes, such as \"A\""},
      {"label", "figures.txt:7: field label: takes 1 argument, 0 given"},
      {"99", "figures.txt:7: field 99: unknown opcode 99"},
      {"300 1", "figures.txt:7: field 300: opcode is not a number in 0..255"},
      {"byte", "figures.txt:7: field byte: needs at least 1 argument"},
  };
  for (const auto& [text, message] : cases) {
    std::vector<std::string> errors;
    Assemble(text, errors);
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(errors[0], message);
  }
}

TEST(DisassembleProgram, GivesBackTheTextOfEveryInstruction) {
  for (const FigureInstruction& ins : FigureInstructions()) {
    std::string text = ins.mnemonic;
    for (int i = 0; i < ins.argumentCount; ++i) text += " " + std::to_string(11 * (i + 1));
    std::vector<std::string> errors;
    const std::string bytes = Assemble(text, errors);
    ASSERT_TRUE(errors.empty()) << text;
    ASSERT_EQ(bytes.size(), 1u + ins.argumentCount) << text;
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), ins.opcode) << text;
    EXPECT_EQ(DisassembleProgram(bytes), std::vector<std::string>{text});
  }
}

TEST(DisassembleProgram, ShowsSkippedBytesAndACutInstructionAsBytes) {
  EXPECT_EQ(DisassembleProgram(Bytes({99, 65, 15, 40})),
            (std::vector<std::string>{"byte 99", "label \"A\"", "byte 15 40"}));
}

TEST(FigureInstructions, KnowsNoGlyphAsANumericOpcode) {
  for (const FigureInstruction& ins : FigureInstructions()) {
    EXPECT_FALSE(IsFigureGlyph(ins.opcode)) << ins.mnemonic;
    EXPECT_EQ(FindFigureMnemonic(ins.mnemonic), &ins);
  }
  for (char c : std::string("ABCDEFGHI0123456789/.d")) EXPECT_TRUE(IsFigureGlyph(c)) << c;
  for (char c : std::string("JZac-+ ")) EXPECT_FALSE(IsFigureGlyph(c)) << c;
}

// ---------------------------------------------------------------- tracer

struct TraceCase {
  const char* program;
  bool cgaInside;
  bool egaInside;
};

TEST(TraceFigure, FindsInkOutsideTheAreaOfEachScreen) {
  const TraceCase cases[] = {
      {"", true, true},
      {"rect 40 20", true, true},
      {"mdown 48; down 1", false, true},     // CGA rows end at 93
      {"mdown 48", true, true},              // a move draws nothing
      {"mleft 255; mleft 65; left 1", false, false},
      {"mleft 255; mleft 64; left 1", true, true},
      {"dimv 40", true, true},
      {"dimvout 40", false, true},           // outside arrows reach 10 beyond
      {"mdown 40; linese 10", false, true},
      {"linese 20", true, true},
      {"mup 44; label \"A\"", false, true},  // the glyph reaches 3 above the pen
      {"mup 42; label \"A\"", true, true},
      {"circle 110", false, false},          // 46 rows of radius on CGA, 80 on EGA
      {"circle 100", true, true},
      {"mup 30; arc 50 0 63", false, true},  // the upper half
      {"mdown 40; arc 50 0 63", true, true},
      {"mup 30; arc 50 63 0", true, true},     // end below start: the lower half
      {"mdown 40; arc 50 63 0", false, true},
  };
  for (const TraceCase& c : cases) {
    std::vector<std::string> errors;
    const std::string bytes = Assemble(c.program, errors);
    ASSERT_TRUE(errors.empty()) << c.program;
    EXPECT_EQ(!TraceFigure(bytes, FigureScreen::kCga), c.cgaInside) << c.program;
    EXPECT_EQ(!TraceFigure(bytes, FigureScreen::kEga), c.egaInside) << c.program;
  }
}

TEST(TraceFigure, GivesTheOffsetOfTheInstructionAndThePoint) {
  std::vector<std::string> errors;
  const std::string bytes = Assemble("mdown 40; rect 10 5; down 9", errors);
  const auto overflow = TraceFigure(bytes, FigureScreen::kCga);
  ASSERT_TRUE(overflow.has_value());
  EXPECT_EQ(overflow->instructionOffset, 5u);
  EXPECT_EQ(overflow->x, 320);
  EXPECT_EQ(overflow->y, 94);
}

// ---------------------------------------------------------------- figures.txt

TEST(AssembleFigures, BuildsBothProgramsOfEveryFigure) {
  std::vector<db::FigureEntrySource> figures;
  std::vector<std::string> errors;
  ASSERT_TRUE(AssembleFigures(
      "# two figures\nfigure 1 box\ncga\n  rect 40 20\nega rect 40 35\n"
      "figure 2\nega\n  circle 30\ncga\n  circle 30; label \"B\"\n",
      "figures.txt", figures, errors))
      << errors[0];
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].cga, Bytes({15, 40, 20}));
  EXPECT_EQ(figures[0].ega, Bytes({15, 40, 35}));
  EXPECT_EQ(figures[1].cga, Bytes({16, 30, 'B'}));
  EXPECT_EQ(figures[1].ega, Bytes({16, 30}));
}

TEST(AssembleFigures, ReportsNumberingSectionsAndOverflowAtTheirLines) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"figure 2\ncga\nega\n",
       {"figures.txt:1: field figure: figure 1 expected (figures are numbered 1, 2, 3 in order), "
        "2 given"}},
      {"figure 1\ncga\n  rect 1 1\n", {"figures.txt:1: field ega: figure 1 has no ega program"}},
      {"figure 1\n  rect 1 1\ncga\nega\n",
       {"figures.txt:2: field rect: not inside the cga or ega program of a figure"}},
      {"cga\n", {"figures.txt:1: field cga: outside a figure block"}},
      {"figure 1\ncga\ncga\nega\n", {"figures.txt:3: field cga: given twice in figure 1"}},
      {"figure 1\ncga\n  mdown 48\n  down 1\nega\n",
       {"figures.txt:4: field down: figure 1 draws outside the cga area at (320,94); the area "
        "holds x 0..637, y 0..93"}},
      {"figure 1\ncga\nega\n  mup 80 ; label \"E\"\n",
       {"figures.txt:4: field label: figure 1 draws outside the ega area at (320,-1); the area "
        "holds x 0..637, y 0..160"}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<db::FigureEntrySource> figures;
    std::vector<std::string> errors;
    EXPECT_FALSE(AssembleFigures(text, "figures.txt", figures, errors)) << text;
    EXPECT_EQ(errors, expected) << text;
  }
}

}  // namespace
}  // namespace tools
