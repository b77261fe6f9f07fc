// The scripted mode's PNG picture is the window's picture at one moment of
// the blinks: blinking characters lit, the cursor in its off phase. Only
// the 640 x 200 screen differs, by the window's doubled rows.
#include <gtest/gtest.h>

#include "frontends/headless/ScreenImage.h"
#include "frontends/window/WindowFrame.h"
#include "pc/Machine.h"
#include "pc/Palette.h"

namespace {

// A screen of every kind of cell: colours, a blinking one, the cursor on
// it, and (in a graphics mode) a line through the pixels.
void Fill(pc::Machine& m, pc::VideoMode mode) {
  m.SetMode(mode);
  m.text.SetColor(14, 1);
  m.text.Print("Cores");
  m.text.SetColor(16 + 12, 3);
  m.text.Locate(12, 40);
  m.text.Print("\xdb" "B");
  m.text.Locate(12, 41);
  m.text.ShowCursor(true);
  if (m.InGraphics()) m.graphics.Line(0, 0, 639, m.graphics.Height() - 1, m.DrawColour());
}

TEST(ScreenPictures, ThePngIsTheWindowsPictureWithTheTextLitAndTheCursorOff) {
  for (pc::VideoMode mode : {pc::VideoMode::Text, pc::VideoMode::Graphics640x350, pc::VideoMode::Graphics640x200}) {
    pc::Machine m;
    Fill(m, mode);
    const frontends::headless::Image png = frontends::headless::ScreenImage(m);
    frontends::window::Frame frame;
    frontends::window::ComposeFrame(mode, m.text, m.graphics, {true, false}, frame);
    const int repeat = mode == pc::VideoMode::Graphics640x200 ? 2 : 1;
    ASSERT_EQ(frame.width, png.width);
    ASSERT_EQ(frame.height, png.height * repeat);
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        ASSERT_EQ(frame.At(x, y), pc::PackedRgb(png.At(x, y / repeat))) << static_cast<int>(mode) << " " << x << "," << y;
    // In the text mode the window's other moments are other pictures: the
    // cursor's underline, and the blinking cells gone.
    if (mode != pc::VideoMode::Text) continue;
    for (frontends::window::BlinkPhase other : {frontends::window::BlinkPhase{true, true}, {false, false}}) {
      frontends::window::ComposeFrame(mode, m.text, m.graphics, other, frame);
      int differ = 0;
      for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) differ += frame.At(x, y) != pc::PackedRgb(png.At(x, y));
      EXPECT_GT(differ, 0) << other.text << other.cursor;
    }
  }
}

}  // namespace
