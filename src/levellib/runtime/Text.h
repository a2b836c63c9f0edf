// UTF-16 text of the level library's game code, and its conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ossar {

using String = std::u16string;

// A C text becomes one code unit per byte, each byte taken as signed (0x80..0xFF -> 0xFF80..0xFFFF).
String widen(std::string_view bytes);
// Keeps the low byte of every code unit.
std::string narrowLowBytes(std::u16string_view text);
// Each code unit encoded by itself: one byte below 0x80, two below 0x800, otherwise three.
std::string toUtf8(std::u16string_view text);

// Letter case by the library's own tables (ASCII letters only), never the locale.
char16_t lowerChar(char16_t c);
char16_t upperChar(char16_t c);
String toLower(std::u16string_view text);
String toUpper(std::u16string_view text);

String fromInt(int64_t value);

}  // namespace ossar
