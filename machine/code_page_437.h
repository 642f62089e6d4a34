#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace starchart {

// The glyph a PC shows for a code page 437 byte, as a Unicode code point. The control
// bytes 01h-1Fh and 7Fh show their pictures (smiley, arrows, house), 00h a blank.
char32_t CodePage437ToUnicode(std::uint8_t character);

// The code page 437 byte a typed character stands for: printable ASCII as it is, other
// characters when code page 437 has them above 7Fh; nothing otherwise.
std::optional<std::uint8_t> UnicodeToCodePage437(char32_t codePoint);

// The code page 437 bytes of typed UTF-8 text; characters the code page lacks are dropped,
// and so are control characters.
std::string TextToCodePage437(const char* utf8);

// Appends the UTF-8 form of codePoint.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace starchart
