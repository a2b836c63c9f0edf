/*
 * Implements walking through a style set and the operators that join sets. Iteration scans the
 * set's bits upwards and looks each index up in the style registry, so styles come out in the
 * order they were first named, not the order they were added.
 */
#include "gui3/core/Style.h"

namespace gui3 {

CombinedStyle::CombinedStyle(std::initializer_list<Style> styles) {
    for (const Style& style : styles) add(style);
}

CombinedStyle::ConstIterator CombinedStyle::begin() const {
    ConstIterator first(this, 0);
    // The iterator starts on index 0 whether or not it is in the set, so it may have to move on.
    // With styles 1 and 5 it goes to 1, then 5, then the end.
    if (!contains(0)) ++first;
    return first;
}

CombinedStyle::ConstIterator& CombinedStyle::ConstIterator::operator++() {
    // Counting in 64 bits keeps noIndex + 1 from wrapping to 0, so advancing an end iterator
    // leaves it at the end.
    for (std::uint64_t next = std::uint64_t{current.getIndex()} + 1; owner != nullptr && next < 64; ++next) {
        if (owner->contains(static_cast<std::uint32_t>(next))) {
            select(static_cast<std::uint32_t>(next));
            return *this;
        }
    }
    *this = ConstIterator();
    return *this;
}

CombinedStyle::ConstIterator CombinedStyle::ConstIterator::operator++(int) {
    ConstIterator before = *this;
    ++*this;
    return before;
}

CombinedStyle operator+(const Style& a, const Style& b) { return {a, b}; }

CombinedStyle operator+(const CombinedStyle& set, const Style& style) {
    CombinedStyle result = set;
    result.add(style);
    return result;
}

CombinedStyle operator+(const Style& style, const CombinedStyle& set) { return set + style; }

CombinedStyle operator+(const CombinedStyle& a, const CombinedStyle& b) {
    CombinedStyle result = a;
    result.add(b);
    return result;
}

CombinedStyle& operator+=(CombinedStyle& set, const Style& style) {
    set.add(style);
    return set;
}

CombinedStyle& operator+=(CombinedStyle& set, const CombinedStyle& other) {
    set.add(other);
    return set;
}

}  // namespace gui3
