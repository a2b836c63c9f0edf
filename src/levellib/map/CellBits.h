// A set of cells kept as rows of bits over a box that holds them, for questions about runs of
// cells on rows: a word or two a row where a hashed lookup would cost a probe per cell or block.
// The box grows to take a cell outside it, so a set far from its first cell costs its size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace ossar {

class CellBits {
public:
    // Adds the cell; the box widens as needed. Cells lie within 2^24 of the origin.
    void Set(int32_t x, int32_t y);
    // Widens the box to hold the cells from (left, top) to (right, bottom) when it then holds at
    // most limit cells: the questions about them take the short way. Answers stay the same.
    void Hold(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t limit);

    // The 64 cells of row y from x0 on: bit i tells whether (x0 + i, y) is in the set.
    uint64_t Span(int32_t y, int32_t x0) const {
        if (y < top_ || int64_t{y} - top_ >= rows_) return 0;
        const int64_t column = int64_t{x0} - left_;
        if (column <= -kWordBits || column >= int64_t{words_} * kWordBits) return 0;
        const uint64_t* row = bits_.data() + static_cast<size_t>((y - top_) * int64_t{words_});
        // The word holding x0 (-1 when x0 lies just left of the box) and the next one.
        const int64_t word = column >> 6;
        const auto shift = static_cast<int32_t>(column & (kWordBits - 1));
        const uint64_t low = word >= 0 ? row[word] >> shift : 0;
        const uint64_t high = shift != 0 && word + 1 < words_ ? row[word + 1] << (kWordBits - shift) : 0;
        return low | high;
    }
    // Whether any cell (x, y) of the set has x0 <= x <= x1.
    bool AnyInRow(int32_t y, int32_t x0, int32_t x1) const;
    // Whether Span(y0 + i, x0) & masks[i] holds a cell for any i. When the spans lie in the box
    // their words are found once for all the rows.
    bool AnyInSpans(int32_t y0, int32_t x0, std::span<const uint64_t> masks) const;

private:
    static constexpr int32_t kWordBits = 64;

    int64_t right() const { return int64_t{left_} + int64_t{words_} * kWordBits - 1; }
    int64_t bottom() const { return int64_t{top_} + rows_ - 1; }
    bool holds(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
        return left >= left_ && right <= this->right() && top >= top_ && bottom <= this->bottom();
    }
    void setInBox(int32_t x, int32_t y) {
        const int64_t column = int64_t{x} - left_;
        bits_[static_cast<size_t>((y - top_) * int64_t{words_} + column / kWordBits)] |=
            uint64_t{1} << (column % kWordBits);
    }
    // Lays the bits out again over a box that holds the old one and the cells given, with room
    // to spare around them.
    void growToHold(int64_t left, int64_t top, int64_t right, int64_t bottom);

    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t words_ = 0;  // words of a row
    int32_t rows_ = 0;
    std::vector<uint64_t> bits_;
};

}  // namespace ossar
