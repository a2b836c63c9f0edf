/*
 * Turns numbers into text and wraps text into typed values.
 */
#include "cfg/Value.h"

#include <cstdio>

namespace cfg {

std::string formatInteger(int64_t number) { return std::to_string(static_cast<long long>(number)); }

std::string formatUnsigned(uint64_t number) {
    return std::to_string(static_cast<unsigned long long>(number));
}

std::string formatFloat(double number) {
    // With no buffer, snprintf only reports the length needed.
    const int length = std::snprintf(nullptr, 0, "%f", number);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The terminating NUL lands on text[length], which the string owns.
    std::snprintf(text.data(), text.size() + 1, "%f", number);

    // "2.500000" becomes "2.5". In "3.000000" the last character other than 0 is the point, so one
    // zero is kept: "3.0". Infinity has no point and passes unchanged.
    size_t point = text.rfind('.');
    if (point == std::string::npos) return text;
    size_t lastDigit = text.find_last_not_of('0');
    if (lastDigit == point) return text.substr(0, point + 2);
    return text.substr(0, lastDigit + 1);
}

Value makeIntegerValue(int64_t number) { return Value{Value::Integer, formatInteger(number)}; }

Value makeStringValue(std::string text) { return Value{Value::String, std::move(text)}; }

}  // namespace cfg
