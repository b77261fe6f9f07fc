// The figure assembler: turns the outline programs of figures.txt, written
// with mnemonics, into the byte programs of FIGURES.db1, and back.
//
// A figure program is a string of instructions, each one opcode byte and its
// argument bytes (0-255). The label glyphs are opcodes of their own: the
// character codes of A-I, 0-9, '/', '.' and 'd'. The assembler also follows
// the pen through each program, so a figure that would draw outside the
// graphics area it is shown in is refused when the database is built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Writer.h"

namespace tools {

struct FigureInstruction {
  uint8_t opcode;
  const char* mnemonic;
  int argumentCount;
};

// Every numeric opcode the outline drawer knows, in opcode order.
std::span<const FigureInstruction> FigureInstructions();
// The table entry of a numeric opcode; nullptr for glyphs and unknown bytes.
const FigureInstruction* FindFigureInstruction(uint8_t opcode);
const FigureInstruction* FindFigureMnemonic(std::string_view mnemonic);
// True for the label characters that have a glyph.
bool IsFigureGlyph(uint8_t opcode);

// The two screens a figure is drawn on: 640 x 200 and 640 x 350.
enum class FigureScreen { kCga, kEga };

struct FigureArea {
  int width;       // pixels, x counts 0..width-1 from the area's left edge
  int height;      // pixels, y counts 0..height-1 downwards
  int penX, penY;  // where the pen stands when a program starts
};
FigureArea FigureAreaOf(FigureScreen screen);

// Where a program first draws outside its area: the byte offset of the
// instruction and the point. nullopt when it stays inside.
struct FigureOverflow {
  size_t instructionOffset;
  int x, y;
};
std::optional<FigureOverflow> TraceFigure(std::string_view program, FigureScreen screen);

// Assembles one program written one instruction per line (or several
// separated by ';'). `lineNumbers` give the source line of each line;
// errors go to `errors` in the tool's "file:line: field NAME:" form.
struct ProgramLine {
  int number;
  std::string_view text;
};
std::string AssembleProgram(std::span<const ProgramLine> lines, const std::string& fileName,
                            std::vector<std::string>& errors,
                            std::vector<std::pair<size_t, int>>* lineOfOffset = nullptr);

// Assembles a whole figures.txt. Returns false (with errors) on any problem.
bool AssembleFigures(std::string_view text, const std::string& fileName,
                     std::vector<db::FigureEntrySource>& out, std::vector<std::string>& errors);

// One instruction per line, in the syntax AssembleProgram reads; bytes the
// drawer would skip, and an instruction cut short at the end, become "byte".
std::vector<std::string> DisassembleProgram(std::string_view program);

}  // namespace tools
