// Screen pictures and their PNG files: each is decoded again with libpng
// and compared pixel for pixel with what the screen holds. Also the Png
// script token, which writes such a file where the script stands.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/HeadlessFrontend.h"
#include "frontends/headless/PngWriter.h"
#include "frontends/headless/ScreenImage.h"
#include "pc/Font.h"
#include "pc/Machine.h"
#include "pc/Palette.h"

namespace {

namespace fs = std::filesystem;
using frontends::headless::Image;
using frontends::headless::Rgb;
using pc::VideoMode;

// A scratch folder that goes away with the test.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("corvane-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Reads an 8-bit RGB PNG back; an empty image when it is not one.
Image ReadPng(const fs::path& file) {
  Image img;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return img;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> data;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return Image{};
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8) {
    data.resize(static_cast<size_t>(w) * h * 3);
    rows.resize(h);
    for (int y = 0; y < h; ++y) rows[y] = data.data() + static_cast<size_t>(y) * w * 3;
    png_read_image(png, rows.data());
    img.width = w;
    img.height = h;
    for (size_t i = 0; i < data.size(); i += 3) img.pixels.push_back({data[i], data[i + 1], data[i + 2]});
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return img;
}

TEST(Png, SixteenColourScreenIsWrittenAtItsSizeInThePcColours) {
  TempDir dir;
  pc::Machine m;
  m.SetMode(VideoMode::Graphics640x350);
  for (int c = 0; c < 16; ++c) m.graphics.Fill({c * 10, 0, c * 10 + 9, 9}, c);
  m.graphics.Line(0, 349, 639, 0, 6);
  m.text.SetColor(14, 1);
  m.text.Locate(25, 80);
  m.text.Print("Q");
  const fs::path file = dir.path / "ega.png";
  std::string error;
  ASSERT_TRUE(frontends::headless::WritePng(frontends::headless::ScreenImage(m), file, &error)) << error;
  const Image img = ReadPng(file);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 350);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(img.At(x, y), pc::kPalette[m.graphics.At(x, y)]) << x << "," << y;
  EXPECT_EQ(img.At(35, 5), (Rgb{0, 170, 170}));       // colour 3
  EXPECT_EQ(img.At(155, 5), (Rgb{255, 255, 255}));    // colour 15
  EXPECT_EQ(img.At(0, 349), (Rgb{170, 85, 0}));       // the line, colour 6
  const pc::Font& f = pc::Font8x14();
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(img.At(632 + x, 336 + y), f.Lit('Q', x, y) ? (Rgb{255, 255, 85}) : (Rgb{0, 0, 170})) << x << "," << y;
}

TEST(Png, TwoColourScreenShowsLitPixelsWhite) {
  TempDir dir;
  pc::Machine m;
  m.SetMode(VideoMode::Graphics640x200);
  m.graphics.Circle(320, 100, 90, 1);
  const fs::path file = dir.path / "cga.png";
  std::string error;
  ASSERT_TRUE(frontends::headless::WritePng(frontends::headless::ScreenImage(m), file, &error)) << error;
  const Image img = ReadPng(file);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 200);
  int white = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgb want = m.graphics.At(x, y) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      ASSERT_EQ(img.At(x, y), want) << x << "," << y;
      white += img.At(x, y) == Rgb{255, 255, 255};
    }
  EXPECT_GT(white, 200);
  EXPECT_EQ(img.At(410, 100), (Rgb{255, 255, 255}));
}

TEST(Png, TextScreenIsWrittenInEightBySixteenCells) {
  TempDir dir;
  pc::Machine m;
  m.text.SetColor(15, 1);
  m.text.Print("A");
  m.text.SetColor(16 + 4, 7);  // blinking red on grey: shown steady
  m.text.Locate(25, 80);
  m.text.Print("\xdb");
  const fs::path file = dir.path / "text.png";
  std::string error;
  ASSERT_TRUE(frontends::headless::WritePng(frontends::headless::ScreenImage(m), file, &error)) << error;
  const Image img = ReadPng(file);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 400);
  const pc::Font& f = pc::Font8x16();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(img.At(x, y), f.Lit('A', x, y) ? (Rgb{255, 255, 255}) : (Rgb{0, 0, 170})) << x << "," << y;
  EXPECT_EQ(img.At(8, 0), (Rgb{0, 0, 0}));  // a blank cell in the first colours
  for (int y = 384; y < 400; ++y)
    for (int x = 632; x < 640; ++x) ASSERT_EQ(img.At(x, y), (Rgb{170, 0, 0}));
}

TEST(Png, AFileThatCannotBeWrittenIsReported) {
  pc::Machine m;
  m.SetMode(VideoMode::Graphics640x200);
  std::string error;
  EXPECT_FALSE(frontends::headless::WritePng(frontends::headless::ScreenImage(m), "/nonexistent-dir/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST(PngToken, ParsesTheFileNameThatFollows) {
  using frontends::headless::ParseScript;
  std::string error;
  auto tokens = ParseScript("a Png out.png b png \"two words.png\" PNG\tlast.png", &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[0].key, "a");
  EXPECT_TRUE(tokens[1].dump);
  EXPECT_EQ(tokens[1].png, "out.png");
  EXPECT_EQ(tokens[2].key, "b");
  EXPECT_EQ(tokens[3].png, "two words.png");
  EXPECT_EQ(tokens[4].png, "last.png");
  // A plain Dump writes text, not a file.
  auto dump = ParseScript("Dump", &error);
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_TRUE(dump[0].dump);
  EXPECT_EQ(dump[0].png, "");

  ParseScript("x\nPng", &error);
  EXPECT_EQ(error, "line 2: Png with no file name");
  ParseScript("Png \"open", &error);
  EXPECT_EQ(error, "line 1: unterminated quoted text");
}

TEST(PngToken, WritesTheScreenPresentedWhenTheNextKeyIsTaken) {
  TempDir dir;
  const std::string first = (dir.path / "first.png").string();
  const std::string second = (dir.path / "second.png").string();
  std::string error;
  frontends::headless::HeadlessFrontend fe;
  fe.WritePngs(true);
  std::ostringstream out;
  fe.DumpTo(&out);
  fe.Queue(frontends::headless::ParseScript("Png " + first + " x Png " + second, &error));
  ASSERT_EQ(error, "");
  pc::Machine m;
  m.SetMode(VideoMode::Graphics640x350);
  m.graphics.PSet(5, 5, 12);
  fe.Present(m);
  m.graphics.PSet(6, 6, 10);  // after the present: not in the picture
  EXPECT_EQ(fe.NextKey(), "x");
  Image img = ReadPng(first);
  ASSERT_EQ(img.width, 640);
  EXPECT_EQ(img.At(5, 5), (Rgb{255, 85, 85}));
  EXPECT_EQ(img.At(6, 6), (Rgb{0, 0, 0}));
  // The trailing token writes the last presented screen when the keys run
  // out: the text screen now.
  m.SetMode(VideoMode::Text);
  fe.Present(m);
  EXPECT_THROW(fe.NextKey(), frontends::headless::ScriptEnded);
  img = ReadPng(second);
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 400);
  EXPECT_EQ(out.str(), "") << "a Png token writes no text";
  EXPECT_TRUE(fe.PngErrors().empty());
}

TEST(PngToken, WritesNothingUnlessAskedAndReportsFailures) {
  TempDir dir;
  const fs::path file = dir.path / "never.png";
  std::string error;
  frontends::headless::HeadlessFrontend quiet;
  quiet.Queue(frontends::headless::ParseScript("Png " + file.string() + " x", &error));
  pc::Machine m;
  quiet.Present(m);
  EXPECT_EQ(quiet.NextKey(), "x");
  EXPECT_FALSE(fs::exists(file));

  frontends::headless::HeadlessFrontend fe;
  fe.WritePngs(true);
  fe.Queue(frontends::headless::ParseScript("Png /nonexistent-dir/y.png x", &error));
  fe.Present(m);
  EXPECT_EQ(fe.NextKey(), "x");
  ASSERT_EQ(fe.PngErrors().size(), 1u);
  EXPECT_NE(fe.PngErrors()[0].find("/nonexistent-dir/y.png"), std::string::npos);
}

}  // namespace
