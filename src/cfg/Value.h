#pragma once

#include <cstdint>
#include <string>

namespace cfg {

// The record configuration sources exchange: a type code and the value's text.
// A default-made value is the empty value (no value here).
struct Value {
    enum Type : int32_t {
        Empty = 0,  // no value: absent key, JSON null, array or object read as a value
        Blank = 1,  // present but without content (the null source's answer)
        String = 2,
        Bool = 3,
        Integer = 4,
        Float = 5,
        Array = 6,  // node type codes only
        Object = 7,
    };

    int32_t type = Empty;
    std::string value;

    bool isEmpty() const { return type == Empty; }
    bool operator==(const Value&) const = default;
};

// Text forms of numbers: "%lld", "%llu", and "%f" with trailing zeros cut down to one
// digit after the point.
std::string formatInteger(int64_t number);
std::string formatUnsigned(uint64_t number);
std::string formatFloat(double number);

Value makeIntegerValue(int64_t number);
Value makeStringValue(std::string text);

}  // namespace cfg
