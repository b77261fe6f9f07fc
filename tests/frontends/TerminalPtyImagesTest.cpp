// Graphics screens on a real pseudo-terminal (TerminalPty.h): braille,
// kitty's images and sixel images.
#include <gtest/gtest.h>

#include "TerminalPty.h"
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
  const std::string kSend = "\x1b_Ga=T,f=24,s=640,v=350,i=1,c=80,r=25,z=-1,q=2,C=1";
  const std::string kDelete = "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
  std::string first = Between(out, nullptr, "<M1>");
  EXPECT_EQ(Count(first, kSend), 1u);
  ScreenModel screen;
  screen.Play(first);
  EXPECT_EQ(screen.Text(1, 3, 13), "OUTLINE TITLE") << "the title is terminal text";
  EXPECT_EQ(screen.At(11, 20).glyph, U' ') << "no braille under the image";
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
  const std::string kSend = "\x1b_Ga=T,f=24,s=640,v=200,i=1,c=80,r=25,z=-1,q=2,C=1";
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
  EXPECT_EQ(Count(child.Output().substr(before), kSend), 1u) << "the image is back";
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
  int xpixels, ypixels;  // the pty's pixel size; 0 when it reports none
  const char* raster;    // the sixel's size, or null for braille
};

class TerminalPtySixelTest : public TerminalPtyTest,
                             public ::testing::WithParamInterface<SixelCase> {};

// A terminal that answers that it shows sixel: the picture goes as one
// image of the cells' pixels at the top-left corner, the screen kept from
// scrolling while it is drawn; the text is written over it afterwards and
// the other cells are left to the image. Without a pixel size, braille.
TEST_P(TerminalPtySixelTest, ASixelTerminalGetsOneImageAndTheTextOverIt) {
  const SixelCase& c = GetParam();
  PtyChild child;
  ASSERT_TRUE(child.Start(25, 80, [](int out) {
    std::string error;
    auto term = TerminalFrontend::Open(&error);
    if (!term) return 1;
    pc::Machine machine;
    machine.text.Print("HELLO");
    term->Present(machine);
    Report(out, std::string("IMAGES ") + (term->ShowsImages() ? "1" : "0"));
    DrawPicture(machine, pc::VideoMode::Graphics640x200);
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
  }));
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ws.ws_xpixel = static_cast<unsigned short>(c.xpixels);
  ws.ws_ypixel = static_cast<unsigned short>(c.ypixels);
  ASSERT_TRUE(child.WaitForOutput("\x1b[c\x1b[6n"));
  ASSERT_EQ(ioctl(child.Master(), TIOCSWINSZ, &ws), 0);
  child.Type("\x1b[?62;4;22c\x1b[1;1R");
  ASSERT_NE(child.Finish(), -1);
  EXPECT_EQ(child.Reported(), "IMAGES 1\n");
  const std::string& out = child.Output();
  std::string image = Between(out, "<M0>", "<M1>");
  ScreenModel screen;
  screen.Play(Between(out, nullptr, "<M0>"));
  screen.Play(image);
  // The blank between the words shows nothing: it is left to the image.
  EXPECT_EQ(screen.Text(1, 3, 7), "OUTLINE");
  EXPECT_EQ(screen.Text(1, 11, 5), "TITLE");
  if (c.raster == nullptr) {
    EXPECT_EQ(screen.images, 0);
    EXPECT_EQ(screen.At(11, 20).glyph, U'\u2809');
    return;
  }
  EXPECT_EQ(Count(image, "\x1bP"), 1u);
  // The one-pixel lines are in the image, in white, however the cells'
  // pixels compare with the screen's: the horizontal one at pixel row 81
  // across x 80-559, the vertical one at x 321 down pixel rows 120-159.
  const SixelPixels sixel = DecodeSixel(image);
  ASSERT_EQ(std::to_string(sixel.width) + ";" + std::to_string(sixel.height), c.raster);
  auto litNear = [&sixel](int x, int y, int dx, int dy) {
    for (int yy = std::max(0, y - dy); yy <= std::min(sixel.height - 1, y + dy); ++yy)
      for (int xx = std::max(0, x - dx); xx <= std::min(sixel.width - 1, x + dx); ++xx)
        if (sixel.At(xx, yy) == 15) return true;
    return false;
  };
  for (int x : {100, 200, 300, 400, 500}) {
    const int sx = x * sixel.width / 640, sy = 81 * sixel.height / 200;
    EXPECT_TRUE(litNear(sx, sy, 0, 1)) << "the horizontal line at x " << x;
  }
  for (int y : {125, 140, 155}) {
    const int sx = 321 * sixel.width / 640, sy = y * sixel.height / 200;
    EXPECT_TRUE(litNear(sx, sy, 1, 0)) << "the vertical line at y " << y;
  }
  size_t start = image.find(std::string("\x1b[?80h\x1bP0;1;0q\"1;1;") + c.raster + "#0;2;0;0;0#15;2;100;100;100");
  ASSERT_NE(start, std::string::npos) << "the image at its size, with the screen kept from scrolling";
  size_t end = image.find("\x1b\\\x1b[?80l", start);
  ASSERT_NE(end, std::string::npos) << "scrolling as it was after the image";
  EXPECT_NE(image.find("TITLE", end), std::string::npos) << "the title written after the image";
  EXPECT_EQ(screen.At(1, 10).glyph, ScreenModel::kImage) << "and no blank over it";
  EXPECT_EQ(screen.images, 1);
  EXPECT_EQ(screen.At(11, 20).glyph, ScreenModel::kImage) << "the line's cells are the image's";
  EXPECT_EQ(screen.At(5, 5).glyph, ScreenModel::kImage) << "so are the empty ones";
  EXPECT_EQ(Between(out, "<M1>", "<M2>"), "") << "an unchanged screen sends nothing";
  std::string back = Between(out, "<M2>", "<M3>");
  EXPECT_NE(back.find("\x1b[H\x1b[2J"), std::string::npos) << "the text screen is repainted in full";
  screen.Play(back);
  EXPECT_EQ(screen.Text(1, 1, 6), "BACK  ");
  EXPECT_EQ(screen.At(11, 20).glyph, U' ');
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TerminalPtySixelTest,
    ::testing::Values(SixelCase{"TenByTwentyCells", 800, 500, "800;500"},
                      SixelCase{"PartCellsDropped", 805, 512, "800;500"},
                      SixelCase{"CellsNarrowerThanThePcs", 480, 300, "480;300"},
                      SixelCase{"NoPixelSize", 0, 0, nullptr}),
    [](const ::testing::TestParamInfo<SixelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontends::terminal
