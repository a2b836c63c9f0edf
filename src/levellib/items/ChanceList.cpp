/*
 * Parses weights into a list that holds at least one number, then looks them up by level with the
 * index clamped at both ends.
 */
#include "levellib/items/ChanceList.h"

#include <algorithm>

#include "levellib/runtime/Numbers.h"

namespace ossar {

namespace {
int32_t readPiece(std::u16string_view piece) { return parseIntClamped(narrowLowBytes(piece.substr(0, 63))); }
}  // namespace

ChanceList::ChanceList(std::u16string_view text) {
    size_t start = 0;
    for (size_t bar = text.find(u'|'); bar != std::u16string_view::npos; bar = text.find(u'|', start)) {
        pieces_.push_back(readPiece(text.substr(start, bar - start)));
        start = bar + 1;
    }
    // Added even when nothing follows the last bar, so pieces_ is not empty and At can subtract 1
    // from its size.
    pieces_.push_back(readPiece(text.substr(start)));
}

ChanceList ChanceList::Of(const XMLNode& item, std::u16string_view attribute) {
    return ChanceList(item.GetAttribute(attribute, u"0"));
}

int32_t ChanceList::At(int32_t level) const {
    const size_t last = pieces_.size() - 1;
    // For "5|0|2", levels -1 and 0 give 5, level 1 gives 0, and levels 2 and 9 give 2.
    return pieces_[std::min(static_cast<size_t>(std::max(level, 0)), last)];
}

int32_t ChanceList::ForPool(int32_t level) const {
    const int32_t value = At(level);
    return level == kAllLevels && value == 0 ? pieces_.front() : value;
}

}  // namespace ossar
