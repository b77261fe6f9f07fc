// Upper-casing and fitted texts.
#include "text/Text.h"

#include "text/FormatMask.h"

namespace text {

// Upper-cases single bytes through one mapping that the in-place and the copying forms share, and
// cuts or pads a text to a column width.
unsigned char UpperCaseChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 132: return 142;  // ä
    case 148: return 153;  // ö
    case 129: return 154;  // ü
    case 130: return 144;  // é
    case 164: return 165;  // ñ
    case 134: return 143;  // å
    case 135: return 128;  // ç
    default: return c;
  }
}

void UpperCaseInPlace(std::string& text) {
  for (char& ch : text) ch = static_cast<char>(UpperCaseChar(static_cast<unsigned char>(ch)));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  UpperCaseInPlace(out);
  return out;
}

std::string FitText(std::string_view text, int width) {
  // A negative width counts as 0 and gives an empty text. At width 3, "ABCDE" becomes "ABC" and
  // "AB" gets one blank.
  const size_t w = static_cast<size_t>(width > 0 ? width : 0);
  std::string out(text.substr(0, w));
  out.resize(w, ' ');
  return out;
}


}  // namespace text
