/*
 * Converts between numbers and text without regard to the locale the process has set: integers by
 * hand, doubles through a private "C" locale or to_chars.
 */
#include "levellib/runtime/Numbers.h"

#include <locale.h>

#include <charconv>
#include <clocale>
#include <cstdlib>

namespace ossar {

namespace {
bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
}  // namespace

int32_t parseIntClamped(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t magnitude = 0;
    // One more than INT32_MAX, so that "-2147483648" keeps its exact value; a positive magnitude
    // this large is cut to INT32_MAX below.
    constexpr int64_t kLimit = int64_t{1} << 31;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) magnitude = kLimit;  // saturate; further digits cannot lower it
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(value);
}

double parseDoubleC(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

std::string formatFloat17(double value) {
    char buffer[64];
    // Seventeen significant digits are enough to read the same double back.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    std::string text(buffer, result.ptr);
    // 3.0 comes out as "3" and becomes "3.0"; "1e+20" stays as it is.
    if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) text += ".0";
    return text;
}

}  // namespace ossar
