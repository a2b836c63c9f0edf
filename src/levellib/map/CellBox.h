// A box of cells laid out row by row, for per-cell flags over part of a floor: a cell's index in
// the layout, or -1 outside the box. A box larger than its limit (or empty) holds no cell.
#pragma once

#include <cstdint>

namespace ossar {

class CellBox {
public:
    CellBox() = default;
    // The cells from (left, top) to (right, bottom), both included, when there are at most limit.
    CellBox(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t limit) {
        const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
        if (width <= 0 || height <= 0 || width * height > limit) return;
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }

    int64_t CellCount() const { return width_ * height_; }
    // The cells of a row: the step from a cell's index to the index of the cell below it.
    int64_t Width() const { return width_; }
    // A cell just beyond the 32-bit range, beside a cell at its end, may be asked about too.
    int64_t IndexOf(int64_t x, int64_t y) const {
        const int64_t column = x - left_, row = y - top_;
        // A negative offset is beyond any width as unsigned: one test for each side.
        if (static_cast<uint64_t>(column) >= static_cast<uint64_t>(width_) ||
            static_cast<uint64_t>(row) >= static_cast<uint64_t>(height_))
            return -1;
        return row * width_ + column;
    }
    // IndexOf a cell whose eight neighbours lie in the box too, else -1.
    int64_t InnerIndexOf(int32_t x, int32_t y) const {
        const int64_t column = int64_t{x} - left_, row = int64_t{y} - top_;
        if (column < 1 || column >= width_ - 1 || row < 1 || row >= height_ - 1) return -1;
        return row * width_ + column;
    }

private:
    int32_t left_ = 0;
    int32_t top_ = 0;
    int64_t width_ = 0;
    int64_t height_ = 0;
};

}  // namespace ossar
