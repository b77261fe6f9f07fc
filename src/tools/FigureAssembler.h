// The figure assembler: turns the outline programs of figures.txt, written
// with mnemonics, into the byte programs of FIGURES.db1, and back.
//
// A figure program is a string of instructions, each one opcode byte and its
// argument bytes (0-255). The label glyphs are opcodes of their own: the
// character codes of A-I, 0-9, '/', '.' and 'd'. The assembler also follows
// the pen through each program with the interpreter the screens draw with,
// so a figure that would draw outside the graphics area it is shown in is
// refused when the database is built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Writer.h"
#include "figures/FigureBounds.h"
#include "figures/FigureProgram.h"

namespace tools {

// The instruction table, the screens and the trace belong to the shared
// interpreter (outlines/FigureProgram.h, outlines/FigureBounds.h): the
// assembler and the check name them from there.
using figures::FigureArea;
using figures::FigureAreaOf;
using figures::FigureInstruction;
using figures::FigureInstructions;
using figures::FigureOverflow;
using figures::FigureScreen;
using figures::FindFigureInstruction;
using figures::FindFigureMnemonic;
using figures::IsFigureGlyph;
using figures::TraceFigure;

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
