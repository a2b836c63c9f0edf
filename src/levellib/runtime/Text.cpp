#include "levellib/runtime/Text.h"

#include <array>

namespace ossar {

namespace {
struct CaseTables {
    std::array<char16_t, 128> lower{};
    std::array<char16_t, 128> upper{};
    CaseTables() {
        for (char16_t c = 0; c < 128; ++c) {
            lower[c] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
            upper[c] = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        }
    }
};
const CaseTables& caseTables() {
    static const CaseTables tables;
    return tables;
}
}  // namespace

String widen(std::string_view bytes) {
    String out;
    out.reserve(bytes.size());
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
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

char16_t lowerChar(char16_t c) { return c < 128 ? caseTables().lower[c] : c; }
char16_t upperChar(char16_t c) { return c < 128 ? caseTables().upper[c] : c; }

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

String fromInt(int64_t value) {
    std::string digits = std::to_string(value);
    return String(digits.begin(), digits.end());
}

}  // namespace ossar
