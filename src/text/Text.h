// Small text helpers every screen shares: the program's one upper-casing
// (the PC's: a-z and the CP437 letters with a capital), and the fitting of
// texts into their columns.
#pragma once

#include <string>
#include <string_view>

namespace text {

// One character upper-cased: a-z, and the CP437 letters ä ö ü é ñ å ç. Every
// other byte comes back as it is.
unsigned char UpperCaseChar(unsigned char c);
// Every character of `text` upper-cased as UpperCaseChar does.
void UpperCaseInPlace(std::string& text);
std::string UpperCase(std::string_view text);

// `text` cut or padded with blanks to exactly `width` characters.
std::string FitText(std::string_view text, int width);


}  // namespace text
