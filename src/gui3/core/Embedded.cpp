#include "gui3/core/Embedded.h"

#include <array>
#include <cstdint>

namespace embedded {

namespace {

constexpr std::int8_t notADigit = -1;

const std::array<std::int8_t, 256>& digitTable() {
    static const std::array<std::int8_t, 256> table = [] {
        std::array<std::int8_t, 256> values;
        values.fill(notADigit);
        for (int i = 0; i < 10; ++i) {
            values['0' + i] = static_cast<std::int8_t>(i);
        }
        for (int i = 0; i < 6; ++i) {
            values['A' + i] = static_cast<std::int8_t>(10 + i);
            values['a' + i] = static_cast<std::int8_t>(10 + i);
        }
        return values;
    }();
    return table;
}

}  // namespace

std::vector<char> hexDecode(const std::string& text) {
    const std::array<std::int8_t, 256>& table = digitTable();
    std::vector<char> bytes;
    bytes.reserve(text.size() / 2);
    bool highHalf = true;
    for (const char c : text) {
        const std::int8_t digit = table[static_cast<unsigned char>(c)];
        if (digit == notADigit) {
            continue;
        }
        if (highHalf) {
            bytes.push_back(static_cast<char>(digit << 4));
        } else {
            bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | digit);
        }
        highHalf = !highHalf;
    }
    return bytes;
}

}  // namespace embedded
