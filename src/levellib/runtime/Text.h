// UTF-16 text of the level library's game code, and its conversions.
#pragma once

#include <cstddef>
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

// Letter case of ASCII letters only, never the locale.
constexpr char16_t lowerChar(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
constexpr char16_t upperChar(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
String toLower(std::u16string_view text);
String toUpper(std::u16string_view text);

// Text lower-cased as toLower does, kept on the stack when short: for look-ups by a name that is
// compared lower-cased, which would otherwise take a heap block per look-up.
class LoweredText {
public:
    explicit LoweredText(std::u16string_view text);
    LoweredText(const LoweredText&) = delete;
    LoweredText& operator=(const LoweredText&) = delete;

    std::u16string_view view() const { return long_.empty() ? std::u16string_view(short_, size_) : long_; }

private:
    static constexpr std::size_t kShort = 40;
    char16_t short_[kShort];
    std::size_t size_ = 0;
    String long_;
};

// Whether text lower-cased equals lower (which is lower-case already).
bool equalsLowered(std::u16string_view text, std::u16string_view lower);

String fromInt(int64_t value);

}  // namespace ossar
