// The shared text helpers: upper-casing and fitting texts into columns.
#include "text/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperCase, MapsAsciiAndTheCp437LettersOnly) {
  EXPECT_EQ(text::UpperCase("abz AZ 09 *g"), "ABZ AZ 09 *G");
  EXPECT_EQ(text::UpperCase("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  EXPECT_EQ(text::UpperCase("\x83\xE1"), "\x83\xE1");  // â and ß have no capital here
  EXPECT_EQ(text::UpperCaseChar('`'), '`');  // the neighbours of a-z stay
  EXPECT_EQ(text::UpperCaseChar('{'), '{');
}

TEST(FitText, CutsOrPadsToTheWidth) {
  EXPECT_EQ(text::FitText("Phillips", 3), "Phi");
  EXPECT_EQ(text::FitText("EE", 4), "EE  ");
  EXPECT_EQ(text::FitText("", 2), "  ");
  EXPECT_EQ(text::FitText("abc", 0), "");
  EXPECT_EQ(text::FitText("abc", -2), "");
}

}  // namespace
