#include "levellib/map/CellBits.h"

#include <algorithm>
#include <bit>

namespace ossar {

namespace {
// Cells of room a new box keeps beyond its cells on every side, so that a set grown cell by cell
// is laid out again only a few times.
constexpr int32_t kMargin = 32;
}  // namespace

void CellBits::Set(int32_t x, int32_t y) {
    if (!holds(x, y)) growToHold(x, y);
    setInBox(x, y);
}

bool CellBits::AnyInRow(int32_t y, int32_t x0, int32_t x1) const {
    // Only the box's cells can be set.
    const int64_t first = std::max<int64_t>(x0, left_);
    const int64_t last = std::min<int64_t>(x1, left_ + int64_t{words_} * kWordBits - 1);
    for (int64_t x = first; x <= last; x += kWordBits) {
        const int64_t cells = last - x + 1;
        const uint64_t run = cells >= kWordBits ? ~uint64_t{0} : (uint64_t{1} << cells) - 1;
        if ((Span(y, static_cast<int32_t>(x)) & run) != 0) return true;
    }
    return false;
}

void CellBits::growToHold(int32_t x, int32_t y) {
    const bool empty = rows_ == 0;
    const int64_t left = std::min<int64_t>(empty ? x : left_, x) - kMargin;
    const int64_t right = std::max<int64_t>(empty ? x : left_ + int64_t{words_} * kWordBits - 1, x) + kMargin;
    const int64_t top = std::min<int64_t>(empty ? y : top_, y) - kMargin;
    const int64_t bottom = std::max<int64_t>(empty ? y : top_ + int64_t{rows_} - 1, y) + kMargin;
    CellBits grown;
    grown.left_ = static_cast<int32_t>(left);
    grown.top_ = static_cast<int32_t>(top);
    grown.words_ = static_cast<int32_t>((right - left) / kWordBits + 1);
    grown.rows_ = static_cast<int32_t>(bottom - top + 1);
    grown.bits_.assign(static_cast<size_t>(int64_t{grown.words_} * grown.rows_), 0);
    for (int32_t row = 0; row < rows_; ++row)
        for (int32_t w = 0; w < words_; ++w)
            for (uint64_t word = bits_[static_cast<size_t>(int64_t{row} * words_ + w)]; word != 0;
                 word &= word - 1)
                grown.setInBox(left_ + w * kWordBits + std::countr_zero(word), top_ + row);
    *this = std::move(grown);
}

}  // namespace ossar
