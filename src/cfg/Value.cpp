#include "cfg/Value.h"

#include <cstdio>
#include <vector>

namespace cfg {

std::string formatInteger(int64_t number) { return std::to_string(static_cast<long long>(number)); }

std::string formatUnsigned(uint64_t number) {
    return std::to_string(static_cast<unsigned long long>(number));
}

std::string formatFloat(double number) {
    int length = std::snprintf(nullptr, 0, "%f", number);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%f", number);
    std::string text(buffer.data(), static_cast<size_t>(length));

    size_t point = text.rfind('.');
    if (point == std::string::npos) return text;
    size_t lastDigit = text.find_last_not_of('0');
    if (lastDigit == point) return text.substr(0, point + 2);
    return text.substr(0, lastDigit + 1);
}

Value makeIntegerValue(int64_t number) { return Value{Value::Integer, formatInteger(number)}; }

Value makeStringValue(std::string text) { return Value{Value::String, std::move(text)}; }

}  // namespace cfg
