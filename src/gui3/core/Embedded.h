#pragma once

#include <string>
#include <vector>

namespace embedded {

// A PNG glyph sheet, as hexadecimal text, for the characters 32 to 127: 16 cells of
// 5 x 8 pixels per row in 6 rows, white glyphs on black, separators grey 153.
extern const std::string fallbackFont;

// Bytes from hexadecimal text; other characters are skipped, and an odd last digit
// gives a byte with only its high half.
std::vector<char> hexDecode(const std::string& text);

}  // namespace embedded
