/*
 * Converts text with the C parsers, which take a leading number and ignore the rest: "12px" reads
 * as 12, yet isNumberText rejects it.
 */
#include "cfg/DataTypes.h"

#include <cstdlib>

namespace cfg::detail {

bool BoolKey::fromText(const std::string& text) {
    if (text == "true") return true;
    if (text.empty() || text == "false") return false;
    return std::strtol(text.c_str(), nullptr, 10) != 0;
}

int64_t IntKey::fromText(const std::string& text) {
    // "-1" wraps to the largest unsigned value, and the cast turns it back into -1.
    return static_cast<int64_t>(std::strtoull(text.c_str(), nullptr, 10));
}

bool isNumberText(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

double FloatKey::fromText(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace cfg::detail
