/*
 * Finds the rows that intersect a vertical interval of the list. An interpolation search guesses a
 * row from a fraction, compares its extent with the interval, narrows the bounds and guesses
 * again; the row it finds then grows in both directions into a half-open row range. All of this
 * relies on row positions that do not decrease with the index.
 */
#include <cmath>
#include <cstdint>

#include "foundation/Error.h"
#include "gui3/controls/Table.h"

namespace gui3 {

namespace {

// The row an interpolated guess between s and e points at, clamped to [s, e - 1]. A guess
// that is not finite or does not fit 64 bits counts as 0; only its low 32 bits are kept.
unsigned int guessRow(unsigned int s, unsigned int e, float fraction) {
    const double t = fraction;
    // With s = 10, e = 20 and fraction 0.25 this is 12.5, so row 12; fraction 1 gives 20, which is
    // clamped to 19.
    const double g = static_cast<double>(s) * (1 - t) + static_cast<double>(e) * t;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    std::int64_t whole = 0;
    if (std::isfinite(g) && std::trunc(g) < limit && std::trunc(g) >= -limit) {
        whole = static_cast<std::int64_t>(std::trunc(g));
    }
    const auto row = static_cast<unsigned int>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFu);
    // The caller has ruled out e <= s, so e - 1 cannot wrap.
    if (row >= e - 1) return e - 1;
    return row < s ? s : row;
}

}  // namespace

int Table::compareRowToVisibleRange(Range<float> range, unsigned int row) const {
    const float top = viewModel->getRowYPosition(row);
    const float bottom = top + viewModel->getRowHeight(row);
    // Touching edges do not count as overlap: a row from 20 to 40 gives -1 for a range starting at
    // 40 and 1 for a range ending at 20.
    if (range.start >= bottom) return -1;
    return top >= range.end ? 1 : 0;
}

Table::Range<unsigned int> Table::expandRowToVisibleRange(Range<float> range, unsigned int row) const {
    // A row outside the range yields an empty result that still carries its index.
    if (compareRowToVisibleRange(range, row) != 0) return {row, row};
    unsigned int first = row;
    while (first > 0 && compareRowToVisibleRange(range, first - 1) == 0) {
        --first;
    }
    unsigned int last = row;
    while (last + 1 < viewModel->getRowCount() && compareRowToVisibleRange(range, last + 1) == 0) {
        ++last;
    }
    return {first, last + 1};
}

unsigned int Table::locateVisibleRow(Range<float> range, Range<unsigned int> rows, float fraction) const {
    // Empty or reversed bounds make the overload return or throw before it uses the height, so
    // none is computed for them.
    if (rows.end <= rows.start) return locateVisibleRow(range, rows, fraction, 0.f);
    return locateVisibleRow(range, rows, fraction, getListHeight());
}

unsigned int Table::locateVisibleRow(Range<float> range, Range<unsigned int> rows, float fraction,
                                     float listHeight) const {
    unsigned int s = rows.start;
    unsigned int e = rows.end;
    float t = fraction;
    while (true) {
        if (e == s) return s;
        if (e < s) throw Error("Invalid bounds for Table::locateVisibleRow");
        const unsigned int row = guessRow(s, e, t);
        const float top = viewModel->getRowYPosition(row);
        const float bottom = top + viewModel->getRowHeight(row);
        const float middle = top + (bottom - top) * 0.5f;
        t = middle / listHeight;
        // Both branches remove at least the guessed row from the candidates, so the loop ends
        // however poor the guesses are. If no row matches, s meets e and that index is returned.
        if (range.start >= bottom) {
            s = row + 1;
        } else if (top >= range.end) {
            e = row;
        } else {
            return row;
        }
    }
}

Table::Range<unsigned int> Table::locateVisibleRowRange(Range<float> range) const {
    if (!viewModel) return {0, 0};
    return searchVisibleRowRange(range);
}

Table::Range<unsigned int> Table::locateVisibleRowRange(Range<float> range, unsigned int hint) const {
    if (!viewModel) return {0, 0};
    // A hint that still intersects saves the search; only its neighbours need testing.
    if (compareRowToVisibleRange(range, hint) == 0) return expandRowToVisibleRange(range, hint);
    return searchVisibleRowRange(range);
}

Table::Range<unsigned int> Table::searchVisibleRowRange(Range<float> range) const {
    const unsigned int n = viewModel->getRowCount();
    unsigned int located = 0;
    if (n > 0) {
        const float listHeight = getListHeight();
        // For a range of 100 to 300 in a list 1000 high the middle is 200, so the first guess uses
        // fraction 0.2.
        const float middle = (range.start + (range.end - range.start) * 0.5f) / listHeight;
        located = locateVisibleRow(range, {0, n}, middle, listHeight);
    }
    return expandRowToVisibleRange(range, located);
}

}  // namespace gui3
