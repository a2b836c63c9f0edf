/*
 * Converts game text between UTF-16 code units and bytes and folds ASCII letter case. The
 * conversions work on one unit at a time and look at no neighbour, so none of them can fail on
 * malformed text. LoweredText and equalsLowered both go through lowerChar, so a key lowered by one
 * matches a text compared by the other.
 */
#include "levellib/runtime/Text.h"

namespace ossar {

String widen(std::string_view bytes) {
    String out;
    out.reserve(bytes.size());
    // The int8_t step forces the sign extension even where plain char is unsigned: byte 0xE9
    // becomes 0xFFE9, while 0x41 stays 0x0041.
    for (char b : bytes) out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(b))));
    return out;
}

std::string narrowLowBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out.push_back(static_cast<char>(c & 0xFF));
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Surrogate halves land here too, three bytes each and never joined into a pair:
            // 0xD83D gives ED A0 BD.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

String toLower(std::u16string_view text) {
    String out(text);
    for (auto& c : out) c = lowerChar(c);
    return out;
}

String toUpper(std::u16string_view text) {
    String out(text);
    for (auto& c : out) c = upperChar(c);
    return out;
}

LoweredText::LoweredText(std::u16string_view text) {
    // Exactly 40 units still fit short_. A longer text fills long_ only, and view() tells the two
    // cases apart by long_ being non-empty.
    if (text.size() > kShort) {
        long_ = toLower(text);
        return;
    }
    for (char16_t c : text) short_[size_++] = lowerChar(c);
}

bool equalsLowered(std::u16string_view text, std::u16string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerChar(text[i]) != lower[i]) return false;
    return true;
}

String fromInt(int64_t value) {
    std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

}  // namespace ossar
