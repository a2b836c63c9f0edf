/*
 * Keeps a set of cells as 64-bit words, row after row, over a box that is laid out anew when it
 * has to widen. Set and Hold widen it through growToHold; AnyInRow and AnyInSpans read it, mostly
 * through Span, which answers zero for cells outside. Widening changes how fast a question is
 * answered, not the answer.
 */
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
    if (!holds(x, y, x, y)) growToHold(x, y, x, y);
    setInBox(x, y);
}

void CellBits::Hold(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t limit) {
    if (holds(left, top, right, bottom)) return;
    const bool empty = rows_ == 0;
    // An upper estimate of the box growToHold would make: a margin on both sides, plus one word
    // because rows are rounded up to whole words.
    const int64_t width = std::max<int64_t>(right, empty ? right : this->right()) -
                          std::min<int64_t>(left, empty ? left : left_) + 1 + 2 * kMargin + kWordBits;
    const int64_t height = std::max<int64_t>(bottom, empty ? bottom : this->bottom()) -
                           std::min<int64_t>(top, empty ? top : top_) + 1 + 2 * kMargin;
    // Each side is tested before the product, so a huge side is refused without being multiplied.
    // After a refusal the box stays as it was and questions still work through Span.
    if (width <= 0 || height <= 0 || width > limit || height > limit || width * height > limit) return;
    growToHold(left, top, right, bottom);
}

bool CellBits::AnyInRow(int32_t y, int32_t x0, int32_t x1) const {
    // Only the box's cells can be set.
    const int64_t first = std::max<int64_t>(x0, left_);
    // With no cell set, right() is -1 and left_ is 0, so the loop does not run.
    const int64_t last = std::min<int64_t>(x1, right());
    for (int64_t x = first; x <= last; x += kWordBits) {
        const int64_t cells = last - x + 1;
        // Shifting by 64 is undefined, so a full word gets its own mask. With 3 cells left the
        // mask is (1 << 3) - 1 = 7.
        const uint64_t run = cells >= kWordBits ? ~uint64_t{0} : (uint64_t{1} << cells) - 1;
        if ((Span(y, static_cast<int32_t>(x)) & run) != 0) return true;
    }
    return false;
}

bool CellBits::AnyInSpans(int32_t y0, int32_t x0, std::span<const uint64_t> masks) const {
    uint64_t any = 0;
    const auto rows = static_cast<int64_t>(masks.size());
    if (!holds(x0, y0, int64_t{x0} + kWordBits - 1, int64_t{y0} + rows - 1)) {
        for (size_t i = 0; i < masks.size(); ++i) any |= Span(y0 + static_cast<int32_t>(i), x0) & masks[i];
        return any != 0;
    }
    // Every span lies in the box: a word and the next, row after row.
    const int64_t column = int64_t{x0} - left_;
    const uint64_t* at =
        bits_.data() + static_cast<size_t>((int64_t{y0} - top_) * words_ + column / kWordBits);
    const auto step = static_cast<size_t>(words_);
    const auto shift = static_cast<int32_t>(column % kWordBits);
    // An aligned column needs no second word: at[1] could lie past the data on the last row, and a
    // shift by 64 would be undefined.
    if (shift == 0) {
        for (const uint64_t mask : masks) {
            any |= at[0] & mask;
            at += step;
        }
    } else {
        for (const uint64_t mask : masks) {
            // Column 70 gives word 1 and shift 6: at[0] supplies columns 70 to 127 and at[1]
            // columns 128 to 133. The holds test above guarantees that at[1] belongs to the same
            // row.
            any |= ((at[0] >> shift) | (at[1] << (kWordBits - shift))) & mask;
            at += step;
        }
    }
    return any != 0;
}

void CellBits::growToHold(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const bool empty = rows_ == 0;
    // An empty box has no place yet, so its zero corner must not pull the new box towards the
    // origin. A first cell at x = 100 gives left 68, right 132 and two words, which reach to x =
    // 195.
    left = std::min<int64_t>(empty ? left : left_, left) - kMargin;
    right = std::max<int64_t>(empty ? right : this->right(), right) + kMargin;
    top = std::min<int64_t>(empty ? top : top_, top) - kMargin;
    bottom = std::max<int64_t>(empty ? bottom : this->bottom(), bottom) + kMargin;
    CellBits grown;
    grown.left_ = static_cast<int32_t>(left);
    grown.top_ = static_cast<int32_t>(top);
    grown.words_ = static_cast<int32_t>((right - left) / kWordBits + 1);
    grown.rows_ = static_cast<int32_t>(bottom - top + 1);
    grown.bits_.assign(static_cast<size_t>(int64_t{grown.words_} * grown.rows_), 0);
    // Old and new words need not line up, so each set bit is moved by its coordinates. Clearing
    // the lowest set bit each time makes the inner loop run once per cell in the set.
    for (int32_t row = 0; row < rows_; ++row)
        for (int32_t w = 0; w < words_; ++w)
            for (uint64_t word = bits_[static_cast<size_t>(int64_t{row} * words_ + w)]; word != 0;
                 word &= word - 1)
                grown.setInBox(left_ + w * kWordBits + std::countr_zero(word), top_ + row);
    *this = std::move(grown);
}

}  // namespace ossar
