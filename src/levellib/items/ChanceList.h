// A chance attribute of an item element: weights by level, written as integers separated by "|".
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

class ChanceList {
public:
    // The level index of the all-level pools.
    static constexpr int32_t kAllLevels = 7;

    // Splits at every "|" (the empty text is one empty piece); each piece reads as a C decimal
    // integer from its first 63 characters, so text without digits reads 0.
    explicit ChanceList(std::u16string_view text);
    // The attribute of the element, "0" when absent.
    static ChanceList Of(const XMLNode& item, std::u16string_view attribute);

    // The piece of the level, the last piece for levels past the end.
    int32_t At(int32_t level) const;
    // At the all-level index a value of exactly 0 is read again from the first piece.
    int32_t ForPool(int32_t level) const;

private:
    std::vector<int32_t> pieces_;
};

}  // namespace ossar
