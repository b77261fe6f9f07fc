// The figure-program interpreter: the one place that knows what the bytes of
// an outline figure do. The outline screens run it against a pen over the
// graphics screen (it draws), the database tool against a pen that only
// records where ink would fall (FigureBounds.h), so the two can never
// disagree about a figure.
//
// A program is a byte string of instructions, each one opcode byte followed
// by 0 to 3 unsigned argument bytes. The numeric opcodes are listed by
// FigureInstructions(); the label glyphs (A-I, 0-9, '/', '.', 'd') are
// opcodes of their own, their character codes, and draw pen command strings
// (pc/PenCommands.h). Any other byte is skipped without drawing and without
// taking arguments. An instruction whose arguments would run past the end of
// the program ends it there: nothing of it is drawn and no byte past the end
// is read.
//
// Coordinates are those of the figure viewport: (0, 0) its top-left corner,
// y growing downwards. This module depends on the pen model of pc/ alone, so
// the program and the database tool link it without each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/PenCommands.h"

namespace figures {

// The two screens a figure is drawn on: 640 x 200 and 640 x 350.
enum class FigureScreen { kCga, kEga };

// The figure viewport of a screen: where it lies on the screen (both corners
// included) and where the pen stands when a program starts, relative to the
// viewport's top-left corner.
struct FigureArea {
  int x1, y1, x2, y2;  // screen pixels
  int penX, penY;      // viewport pixels
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
};
FigureArea FigureAreaOf(FigureScreen screen);

// The vertical radius of a circle per unit of horizontal radius, as the
// graphics screen draws it (pc::GraphicsScreen::Aspect).
double CircleAspect(FigureScreen screen);
// How far the stretched diagonals (201-204) go across per pixel down: 12/5
// on the 640 x 200 screen, 1.3 on the 640 x 350 screen.
double XStretch(FigureScreen screen);

// The line patterns of the dashed (13, 17) and dotted (14, 21) lines, most
// significant bit first.
inline constexpr uint16_t kDashed = 0x9999;
inline constexpr uint16_t kDotted = 0xAAAA;
inline constexpr uint16_t kSolid = 0xFFFF;

// What a figure program needs of a pen, beyond the moves and plain lines of
// the pen commands. Every call draws in the pen's own colour; circles and
// arcs are centred on the pen and leave it there.
class OutlinePen : public pc::Pen {
 public:
  // A line from the pen to `to` in a 16-bit pattern (one bit per pixel from
  // the pen, most significant first); the pen ends at `to`.
  virtual void StyledLineTo(pc::Point to, uint16_t style) = 0;
  void LineTo(pc::Point to) override { StyledLineTo(to, kSolid); }
  // An ellipse of horizontal radius r round the pen, the vertical radius
  // r times the screen's aspect.
  virtual void Circle(int r) = 0;
  // The part of that circle from angle `start` counter-clockwise to `end`,
  // radians as given (0 at 3 o'clock; a span of 2 pi or more is the whole
  // circle).
  virtual void Arc(int r, double start, double end) = 0;
  // Instruction 200: wait for a key. A pen that draws nothing for a person
  // does not wait.
  virtual void Pause() {}
};

struct FigureInstruction {
  uint8_t opcode;
  const char* mnemonic;  // the name the figure assembler writes it by
  int argumentCount;
};

// Every numeric opcode, in opcode order.
std::span<const FigureInstruction> FigureInstructions();
// The table entry of a numeric opcode; nullptr for glyphs and unknown bytes.
const FigureInstruction* FindFigureInstruction(uint8_t opcode);
const FigureInstruction* FindFigureMnemonic(std::string_view mnemonic);
// True for the label characters that have a glyph.
bool IsFigureGlyph(uint8_t opcode);
// The pen command string an opcode runs (the fixed instructions and the
// glyphs); nullptr for the others.
const char* FigurePenString(uint8_t opcode);

// The label glyphs the program draws, in the order it draws them (a glyph
// drawn twice is there twice). An argument byte is never a label, even when
// it is a letter's code, and an instruction cut short ends the list as it
// ends the program.
std::string FigureLabels(std::string_view program);

// Runs the instruction at byte `p` of `program` and returns the position of
// the next one (program.size() once an instruction is cut short).
size_t RunFigureInstruction(std::string_view program, size_t p, FigureScreen screen, OutlinePen& pen);
// Runs the whole program from where the pen stands.
void RunFigureProgram(std::string_view program, FigureScreen screen, OutlinePen& pen);

}  // namespace figures
