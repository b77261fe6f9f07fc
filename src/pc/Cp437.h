// Code page 437: the PC's character set, and its Unicode equivalents.
//
// The screen model stores CP437 bytes. Front-ends that speak Unicode turn each
// byte into the code point of the glyph the PC shows for it (codes 0-31 and
// 127 are the PC's pictures, such as the arrows 24-27, not control codes), and
// turn typed Unicode text back into CP437 where the code page has the
// character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc::cp437 {

// The Unicode code point the PC shows for a CP437 byte.
char32_t ToUnicode(uint8_t ch);
// The CP437 byte for a Unicode code point, when the code page has it.
std::optional<uint8_t> FromUnicode(char32_t cp);

// CP437 bytes to UTF-8 text.
std::string ToUtf8(std::string_view cp437);
// One code point as UTF-8.
std::string EncodeUtf8(char32_t cp);
// UTF-8 text to CP437; characters the code page lacks become `fallback`.
std::string FromUtf8(std::string_view utf8, char fallback = '?');

}  // namespace pc::cp437
