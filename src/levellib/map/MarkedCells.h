// A set of cells for the walks over a floor: an open-addressed hash of the cells marked so far, so
// that marking and asking cost a hash and a probe or two, and making one costs no walk over the
// map. A walk that stops early pays only for the cells it reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ossar {

class MarkedCells {
public:
    MarkedCells();

    // Marks the cell; false when it was marked already.
    bool Mark(int32_t x, int32_t y);
    bool IsMarked(int32_t x, int32_t y) const { return slots_[find(key(x, y))].used; }

private:
    struct Slot {
        uint64_t key = 0;
        bool used = false;
    };

    static uint64_t key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }
    // The slot holding the key, or the free slot where it would go.
    size_t find(uint64_t key) const {
        for (size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);; i = (i + 1) & mask_)
            if (!slots_[i].used || slots_[i].key == key) return i;
    }
    void grow();

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    uint32_t shift_ = 0;
    size_t size_ = 0;
};

}  // namespace ossar
