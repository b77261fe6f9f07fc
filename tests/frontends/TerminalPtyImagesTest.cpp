// Graphics screens on a real pseudo-terminal (TerminalPty.h): braille,
// kitty's images and sixel images.
#include <gtest/gtest.h>

#include "TerminalPty.h"
#include "frontends/terminal/PictureLetters.h"
#include "TerminalScreenModel.h"

namespace frontends::terminal {
namespace {

using namespace ptytest;

class TerminalPtyBrailleTest : public TerminalPtyTest,
                               public ::testing::WithParamInterface<pc::VideoMode> {};

// A terminal without images: the cells of the lines become braille, with
// the dot row the line lies on, in the line's colour; the title stays text
// and the empty cells stay blank.
TEST_P(TerminalPtyBrailleTest, LinesBecomeBrailleAndTheTextStays) {
  const pc::VideoMode mode = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [mode](int) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    DrawPicture(machine, mode);
    term->Present(machine);
    Mark("<DRAWN>");
    machine.SetMode(pc::VideoMode::Text);
    machine.text.Print("BACK");
    term->Present(machine);
    Mark("<TEXT>");
    term->Close(false);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  ScreenModel screen;
  screen.Play(Between(child.Output(), nullptr, "<DRAWN>"));
  EXPECT_EQ(screen.Text(1, 3, 13), "OUTLINE TITLE");
  // Pixel row 1 of a cell is in its top dot row: dots 1 and 4. The dots
  // are white, or yellow (bright yellow is 11 on the terminal).
  const int fg = mode == pc::VideoMode::Graphics640x200 ? 15 : 11;
  for (int col = 11; col <= 70; ++col) {
    EXPECT_EQ(screen.At(11, col).glyph, U'\u2809') << "row 11, column " << col;
    EXPECT_EQ(screen.At(11, col).fg, fg) << "the line's colour: row 11, column " << col;
  }
  // x = 321 is the right dot column of column 41 (pixels 320-323; 320-321
  // the left dot, 322-323 the right one on the 4-pixel blocks): dots 1-3, 7.
  for (int row = 16; row <= 20; ++row) EXPECT_EQ(screen.At(row, 41).glyph, U'\u2847') << "row " << row;
  EXPECT_EQ(screen.At(11, 10).glyph, U' ');
  EXPECT_EQ(screen.At(11, 71).glyph, U' ');
  EXPECT_EQ(screen.At(15, 41).glyph, U' ');
  EXPECT_EQ(screen.At(21, 41).glyph, U' ');
  EXPECT_EQ(screen.At(12, 40).glyph, U' ');
  EXPECT_EQ(screen.images, 0);
  EXPECT_EQ(std::count_if(screen.apcs.begin(), screen.apcs.end(),
                          [](const std::string& a) { return a.find("a=q") == std::string::npos; }),
            0)
      << "no kitty string but the query";

  screen.Play(Between(child.Output(), "<DRAWN>", "<TEXT>"));
  EXPECT_EQ(screen.Text(1, 1, 4), "BACK");
  EXPECT_EQ(screen.At(11, 20).glyph, U' ') << "the text screen replaces the braille";
  EXPECT_EQ(screen.At(18, 41).glyph, U' ');
}

// A figure's label (the stroke letters of PictureLetters.h) shows as its
// letter in braille, in its colour, and none of its dots are left around it.
TEST_P(TerminalPtyBrailleTest, AFiguresLabelShowsAsItsLetter) {
  const pc::VideoMode mode = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [mode](int) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    DrawPicture(machine, mode);
    const int h = machine.CellFont().height;
    for (const LabelGlyph& g : LabelGlyphs()) {
      if (g.letter != 'B') continue;
      machine.graphics.MoveTo(204, 6 * h + h / 2);  // in the middle of row 7, column 26
      machine.graphics.Draw(g.commands, mode == pc::VideoMode::Graphics640x200 ? 1 : 12);
    }
    term->Present(machine);
    Mark("<DRAWN>");
    term->Close(false);
    return 0;
  }));
  ASSERT_NE(child.Finish(), -1);
  ScreenModel screen;
  screen.Play(Between(child.Output(), nullptr, "<DRAWN>"));
  EXPECT_EQ(screen.At(7, 26).glyph, U'B');
  EXPECT_EQ(screen.At(7, 26).fg, mode == pc::VideoMode::Graphics640x200 ? 15 : 9) << "in its colour";
  for (int row = 6; row <= 8; ++row) {
    for (int col = 24; col <= 28; ++col) {
      if (row != 7 || col != 26) {
        EXPECT_EQ(screen.At(row, col).glyph, U' ') << row << ", " << col;
      }
    }
  }
  EXPECT_EQ(screen.At(11, 20).glyph, U'\u2809') << "the lines stay braille";
}

INSTANTIATE_TEST_SUITE_P(Modes, TerminalPtyBrailleTest,
                         ::testing::Values(pc::VideoMode::Graphics640x200, pc::VideoMode::Graphics640x350),
                         [](const ::testing::TestParamInfo<pc::VideoMode>& info) {
                           return std::string(info.param == pc::VideoMode::Graphics640x200 ? "Cga" : "Ega");
                         });

// What kitty answers to the start-up requests: its query OK, device
// attributes without sixel, the cursor position.
constexpr const char* kKittyAnswers = "\x1b_Gi=7301;OK\x1b\\\x1b[?62;22c\x1b[1;1R";

// A kitty terminal, known by its answer: the picture goes once as an image
// of the screen's pixels scaled to the 80 x 25 cells, under the text; not
// again for an unchanged picture nor for text alone; again after a drawing;
// and it is deleted when the text screen comes back.
TEST_F(TerminalPtyTest, AKittyTerminalGetsTheImageOnlyWhenThePictureChanges) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    pc::Machine machine;
    DrawPicture(machine, pc::VideoMode::Graphics640x350);
    term->Present(machine);
    Mark("<M1>");
    term->Present(machine);
    Mark("<M2>");
    machine.text.Locate(24, 2);
    machine.text.Print("PROMPT");
    term->Present(machine);
    Mark("<M3>");
    machine.graphics.Line(0, 300, 639, 300, 12);
    term->Present(machine);
    Mark("<M4>");
    machine.SetMode(pc::VideoMode::Text);
    machine.text.Print("BACK");
    term->Present(machine);
    Mark("<M5>");
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type(kKittyAnswers);
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 1\n");
  const std::string& out = child.Output();
  const std::string kSend = "\x1b_Ga=T,f=24,o=z,s=640,v=350,i=1,c=80,r=25,z=-1,q=2,C=1";
  const std::string kDelete = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
  std::string first = Between(out, nullptr, "<M1>");
  EXPECT_EQ(Count(first, kSend), 1u);
  ScreenModel screen;
  screen.Play(first);
  EXPECT_EQ(screen.Text(1, 3, 13), "OUTLINE TITLE") << "the title is terminal text";
  EXPECT_EQ(screen.At(11, 20).glyph, U' ') << "no braille under the image";
  // kitty paints a cell's own background over an image under the text.
  for (const auto& [row, col] : {std::pair{11, 20}, {5, 5}, {25, 80}, {1, 3}, {1, 9}})
    EXPECT_EQ(screen.At(row, col).bg, -1) << "the default background at " << row << ", " << col;
  EXPECT_EQ(screen.At(1, 3).fg, 7) << "the title's own colour";
  size_t send = 0;
  while (send < screen.apcs.size() && screen.apcs[send].find("Ga=T") != 0) ++send;
  ASSERT_LT(send, screen.apcs.size());
  std::string rgb = KittyPixels(screen.apcs, send);
  ASSERT_EQ(rgb.size(), 640u * 350 * 3);
  auto pixel = [&rgb](int x, int y) { return rgb.substr(static_cast<size_t>((y * 640 + x) * 3), 3); };
  EXPECT_EQ(pixel(200, 141), "\xff\xff\x55") << "the line in yellow";
  EXPECT_EQ(pixel(200, 142), std::string(3, '\0'));
  bool titleBlank = true;
  for (int y = 0; y < 14; ++y)
    for (int x = 16; x < 16 + 13 * 8; ++x) titleBlank = titleBlank && pixel(x, y) == std::string(3, '\0');
  EXPECT_TRUE(titleBlank) << "the title's cells are left to the terminal's text";

  EXPECT_EQ(Between(out, "<M1>", "<M2>"), "") << "an unchanged screen sends nothing";
  std::string prompt = Between(out, "<M2>", "<M3>");
  EXPECT_EQ(prompt.find("\x1b_G"), std::string::npos) << "text alone does not send the image";
  EXPECT_NE(prompt.find("PROMPT"), std::string::npos);
  std::string drawn = Between(out, "<M3>", "<M4>");
  EXPECT_EQ(Count(drawn, kSend), 1u) << "a drawing sends it again";
  EXPECT_NE(drawn.find(kDelete), std::string::npos) << "replacing the one before";
  std::string back = Between(out, "<M4>", "<M5>");
  EXPECT_NE(back.find(kDelete), std::string::npos);
  EXPECT_EQ(back.find("a=T"), std::string::npos);
  screen.Play(drawn + back);
  EXPECT_EQ(screen.Text(1, 1, 13), "BACK         ");
  EXPECT_EQ(screen.Text(24, 2, 6), "      ");
}

// The environment is no answer: a KITTY_WINDOW_ID carried into a terminal
// that does not answer kitty's query (ssh from a kitty window into xterm)
// gets braille, and no kitty strings but the query.
TEST_F(TerminalPtyTest, AKittyEnvironmentWithoutKittysAnswerGetsNoKittyImages) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    setenv("KITTY_WINDOW_ID", "1", 1);
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    pc::Machine machine;
    DrawPicture(machine, pc::VideoMode::Graphics640x350);
    Mark("<M0>");
    term->Present(machine);
    Mark("<M1>");
    term->Close(false);
    return 0;
  }));
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type("\x1b[?62;22c\x1b[1;1R");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 0\n");
  std::string drawn = Between(child.Output(), "<M0>", "<M1>");
  EXPECT_EQ(drawn.find("\x1b_G"), std::string::npos) << "no kitty strings";
  ScreenModel screen;
  screen.Play(Between(child.Output(), nullptr, "<M1>"));
  EXPECT_EQ(screen.At(11, 20).glyph, U'\u2809') << "the line in braille";
  ASSERT_EQ(screen.apcs.size(), 1u);
  EXPECT_EQ("\x1b_" + screen.apcs[0] + "\x1b\\", kProbeRequest.substr(0, kProbeRequest.find("\x1b[c")))
      << "the only kitty string is the query";
}

// The notice of a terminal too small takes the kitty image away; once the
// terminal is large enough again the image comes back with the screen. A
// program ended by a signal leaves no image behind either.
TEST_F(TerminalPtyTest, TheKittyImageGoesWithTheNoticeAndWithASignal) {
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    if (!term->ShowsImages()) return 2;
    pc::Machine machine;
    DrawPicture(machine, pc::VideoMode::Graphics640x200);
    term->Present(machine);
    Report(out, "READY");
    Report(out, "KEY " + Codes(term->NextKey()));
    term->NextKey();  // the parent ends the program meanwhile
    return 0;
  }));
  const std::string kSend = "\x1b_Ga=T,f=24,o=z,s=640,v=200,i=1,c=80,r=25,z=-1,q=2,C=1";
  const std::string kDelete = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
  ASSERT_TRUE(child.WaitForOutput(kProbeRequest));
  child.Type(kKittyAnswers);
  ASSERT_TRUE(child.WaitForReport("READY")) << child.Reported();
  ASSERT_TRUE(child.WaitForOutput(kSend));
  size_t before = child.Output().size();
  child.Resize(20, 60);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("Please enlarge it.", before));
  std::string notice = child.Output().substr(before);
  size_t deleted = notice.find(kDelete);
  EXPECT_LT(deleted, notice.find("Please enlarge it.")) << "the image goes before the notice shows";
  before = child.Output().size();
  child.Resize(25, 80);
  kill(child.Pid(), SIGWINCH);
  ASSERT_TRUE(child.WaitForOutput("TITLE", before));
  // The resize itself signals the program too, so under load it may redraw
  // twice; what counts is that the image is back and stays.
  const std::string back = child.Output().substr(before);
  EXPECT_GE(Count(back, kSend), 1u) << "the image is back";
  const size_t lastDelete = back.rfind(kDelete);
  EXPECT_TRUE(lastDelete == std::string::npos || lastDelete < back.rfind(kSend)) << "and is not taken away again";
  child.Type("a");
  ASSERT_TRUE(child.WaitForReport("KEY 97")) << child.Reported();
  before = child.Output().size();
  kill(child.Pid(), SIGTERM);
  int status = child.Finish();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::string ending = child.Output().substr(before);
  size_t gone = ending.find("\x1b\\" + kDelete);
  ASSERT_NE(gone, std::string::npos) << "an image string cut off is ended, and the image deleted";
  EXPECT_LT(gone, ending.find("\x1b[?1049l"));
}

struct SixelCase {
  const char* name;
  int rows, cols;        // the terminal's size in cells
  int xpixels, ypixels;  // its pixel size; 0 when it reports none
  const char* raster;    // the sixel's size, or null for braille
  int imageRows;         // the text rows it covers
  int top, left;         // where the screen stands, from 0
};

class TerminalPtySixelTest : public TerminalPtyTest,
                             public ::testing::WithParamInterface<SixelCase> {};

// The child: a text screen with a key line, the graphics screen with its
// own shorter one ("KEYS"), the same again, then the text screen again.
int SixelChild(int out) {
  std::string error;
  auto term = TerminalFrontend::Open(&error);
  if (!term) return 1;
  pc::Machine machine;
  machine.text.Print("HELLO");
  machine.text.Locate(25, 1);
  machine.text.Print("THE KEY LINE OF THE TEXT SCREEN, LONGER");
  term->Present(machine);
  Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
  DrawPicture(machine, pc::VideoMode::Graphics640x200);
  machine.text.Locate(25, 1);
  machine.text.Print("KEYS");
  Mark("<M0>");
  term->Present(machine);
  Mark("<M1>");
  term->Present(machine);
  Mark("<M2>");
  machine.SetMode(pc::VideoMode::Text);
  machine.text.Print("BACK");
  term->Present(machine);
  Mark("<M3>");
  term->Close(false);
  return 0;
}

// The one-pixel lines are in the image, in white, however the cells' pixels
// compare with the screen's: the horizontal one at pixel row 81 across x
// 80-559, the vertical one at x 321 down pixel rows 120-159 (of 8 a row).
void ExpectTheLines(const SixelPixels& sixel, int imageRows) {
  auto litNear = [&sixel](int x, int y, int dx, int dy) {
    for (int yy = std::max(0, y - dy); yy <= std::min(sixel.height - 1, y + dy); ++yy)
      for (int xx = std::max(0, x - dx); xx <= std::min(sixel.width - 1, x + dx); ++xx)
        if (sixel.At(xx, yy) == 15) return true;
    return false;
  };
  const int sourceRows = imageRows * 8;
  for (int x : {100, 200, 300, 400, 500}) {
    const int sx = x * sixel.width / 640, sy = 81 * sixel.height / sourceRows;
    EXPECT_TRUE(litNear(sx, sy, 0, 1)) << "the horizontal line at x " << x;
  }
  for (int y : {125, 140, 155}) {
    const int sx = 321 * sixel.width / 640, sy = y * sixel.height / sourceRows;
    EXPECT_TRUE(litNear(sx, sy, 1, 0)) << "the vertical line at y " << y;
  }
}

// The palette set before the image: each ANSI colour the PC colour shown in
// it, as the image's colour registers show it (grey 7 at 67 %: 171).
void ExpectThePcPalette(const ScreenModel& screen) {
  ASSERT_FALSE(screen.oscs.empty()) << "the palette is set";
  const std::string& set = screen.oscs.front();
  EXPECT_EQ(set.rfind("4;0;rgb:00/00/00;4;rgb:00/00/ab;2;rgb:00/ab/00;6;rgb:00/ab/ab;1;rgb:ab/00/00;", 0), 0u)
      << set;
  EXPECT_NE(set.find(";7;rgb:ab/ab/ab;"), std::string::npos) << set;
  EXPECT_NE(set.find(";15;rgb:ff/ff/ff"), std::string::npos) << set;
  EXPECT_EQ(Count(set, "rgb:"), 16u) << set;
}

// A terminal that answers that it shows sixel: the picture goes as one
// image of the cells' pixels where the screen stands, over the rows that
// end above the terminal's last (which xterm stops drawing at); at the
// top-left corner in sixel display mode, which keeps the screen from
// scrolling, elsewhere at the cursor. The text is written over it
// afterwards, the other cells are left to the image, and every cell of the
// rows below it is written: the key line holds its text and blanks, none
// of the text screen's. Text over the image has its colours: the
// terminal's palette is the PC's while the image shows. Without a pixel
// size, braille.
TEST_P(TerminalPtySixelTest, ASixelTerminalGetsOneImageAndTheTextOverIt) {
  const SixelCase& c = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(c.rows, c.cols, SixelChild));
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(c.rows);
  ws.ws_col = static_cast<unsigned short>(c.cols);
  ws.ws_xpixel = static_cast<unsigned short>(c.xpixels);
  ws.ws_ypixel = static_cast<unsigned short>(c.ypixels);
  ASSERT_TRUE(child.WaitForOutput("\x1b[c\x1b[6n"));
  ASSERT_EQ(ioctl(child.Master(), TIOCSWINSZ, &ws), 0);
  child.Type("\x1b[?62;4;22c\x1b[1;1R");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 1\n");
  const std::string& out = child.Output();
  std::string image = Between(out, "<M0>", "<M1>");
  ScreenModel screen(c.rows, c.cols);
  if (c.xpixels > 0) screen.SetCellPixels(c.xpixels / c.cols, c.ypixels / c.rows);
  screen.Play(Between(out, nullptr, "<M0>"));
  screen.oscs.clear();
  screen.Play(image);
  auto at = [&](int row, int col) { return screen.At(c.top + row, c.left + col); };
  // The blank between the words shows nothing: it is left to the image.
  EXPECT_EQ(screen.Text(c.top + 1, c.left + 3, 7), "OUTLINE");
  EXPECT_EQ(screen.Text(c.top + 1, c.left + 11, 5), "TITLE");
  EXPECT_EQ(screen.Text(c.top + 25, c.left + 1, 4), "KEYS");
  if (c.raster == nullptr) {
    EXPECT_EQ(screen.images, 0);
    EXPECT_EQ(at(11, 20).glyph, U'\u2809');
    return;
  }
  EXPECT_EQ(Count(image, "\x1bP"), 1u);
  const SixelPixels sixel = DecodeSixel(image);
  ASSERT_EQ(std::to_string(sixel.width) + ";" + std::to_string(sixel.height), c.raster);
  ExpectTheLines(sixel, c.imageRows);
  ExpectThePcPalette(screen);
  const bool corner = c.top == 0 && c.left == 0;
  const std::string begin = std::string(corner ? "\x1b[?80h" : "\x1b[?80l") + "\x1bP0;1;0q\"1;1;" + c.raster +
                            "#0;2;0;0;0#15;2;100;100;100";
  size_t start = image.find(begin);
  ASSERT_NE(start, std::string::npos) << "the image at its size, in the mode for its place";
  if (!corner) {
    EXPECT_NE(image.rfind("\x1b[" + std::to_string(c.top + 1) + ";" + std::to_string(c.left + 1) + "H", start),
              std::string::npos)
        << "drawn at the screen's corner";
  }
  size_t end = image.find(corner ? "\x1b\\\x1b[?80l" : "\x1b\\", start);
  ASSERT_NE(end, std::string::npos) << "scrolling as it was after the image";
  EXPECT_NE(image.find("TITLE", end), std::string::npos) << "the title written after the image";
  EXPECT_EQ(at(1, 10).glyph, ScreenModel::kImage) << "and no blank over it";
  EXPECT_EQ(screen.images, 1);
  EXPECT_EQ(at(11, 20).glyph, ScreenModel::kImage) << "the line's cells are the image's";
  EXPECT_EQ(at(5, 5).glyph, ScreenModel::kImage) << "so are the empty ones";
  EXPECT_EQ(at(c.imageRows, 40).glyph, ScreenModel::kImage) << "down to the image's last row";
  if (c.imageRows < 25) {
    EXPECT_EQ(screen.Text(c.top + 25, c.left + 1, 40), "KEYS" + std::string(36, ' ')) << "the key line alone";
    EXPECT_EQ(at(25, 30).bg, 0) << "its blanks in the picture's background";
  }
  EXPECT_EQ(Between(out, "<M1>", "<M2>"), "") << "an unchanged screen sends nothing";
  std::string back = Between(out, "<M2>", "<M3>");
  EXPECT_NE(back.find("\x1b[H\x1b[2J"), std::string::npos) << "the text screen is repainted in full";
  EXPECT_NE(back.find("\x1b]104\x1b\\"), std::string::npos) << "with the terminal's own palette";
  screen.Play(back);
  EXPECT_EQ(screen.Text(c.top + 1, c.left + 1, 6), "BACK  ");
  EXPECT_EQ(at(11, 20).glyph, U' ');
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TerminalPtySixelTest,
    ::testing::Values(SixelCase{"TenByTwentyCells", 25, 80, 800, 500, "800;480", 24, 0, 0},
                      SixelCase{"PartCellsDropped", 25, 80, 805, 512, "800;480", 24, 0, 0},
                      SixelCase{"CellsNarrowerThanThePcs", 25, 80, 480, 300, "480;288", 24, 0, 0},
                      SixelCase{"ARowMoreThanTheScreen", 26, 80, 800, 520, "800;500", 25, 0, 0},
                      SixelCase{"InTheMiddleOfALargerTerminal", 30, 100, 1000, 600, "800;500", 25, 2, 10},
                      SixelCase{"InTheMiddleOfAWiderOne", 25, 100, 1000, 500, "800;480", 24, 0, 10},
                      SixelCase{"NoPixelSize", 25, 80, 0, 0, nullptr, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SixelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontends::terminal
