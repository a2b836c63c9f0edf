// A map from object addresses to 32-bit values by open addressing with linear probing; an erase
// shifts the following entries back, so no tombstones build up. No node is allocated per entry.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ossar {

template <class T>
class PointerIndex {
public:
    // The value of the key, or null; valid until the next insert, erase or clear.
    uint32_t* Find(const T* key) {
        const size_t i = position(key);
        return i == kAbsent ? nullptr : &slots_[i].value;
    }
    bool Contains(const T* key) const { return position(key) != kAbsent; }

    // Starts fetching the slot where the key's search begins, for an insert or look-up a little
    // later: slots of far-apart keys are far apart.
    void Prefetch(const T* key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[home(key)], 1);
    }

    // Adds the key with the value; false (and no change) when the key is present.
    bool Insert(const T* key, uint32_t value) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        for (size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return false;
            if (!slots_[i].key) {
                slots_[i] = Slot{key, value};
                ++size_;
                return true;
            }
        }
    }

    void Erase(const T* key) {
        size_t hole = position(key);
        if (hole == kAbsent) return;
        // Moves back every later entry of the run whose home does not lie after the hole.
        for (size_t j = next(hole); slots_[j].key; j = next(j)) {
            const size_t h = home(slots_[j].key);
            const bool stays = hole < j ? (h > hole && h <= j) : (h > hole || h <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole] = Slot{};
        --size_;
    }

    void Clear() {
        if (size_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        size_ = 0;
    }

    size_t Size() const { return size_; }

private:
    struct Slot {
        const T* key = nullptr;
        uint32_t value = 0;
    };

    static constexpr size_t kAbsent = ~size_t{0};

    size_t position(const T* key) const {
        if (size_ == 0 || !key) return kAbsent;
        for (size_t i = home(key);; i = next(i)) {
            if (slots_[i].key == key) return i;
            if (!slots_[i].key) return kAbsent;
        }
    }
    size_t home(const T* key) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        shift_ = 64u - static_cast<uint32_t>(std::countr_zero(slots_.size()));
        size_ = 0;
        for (const Slot& slot : old)
            if (slot.key) Insert(slot.key, slot.value);
    }

    std::vector<Slot> slots_;
    uint32_t shift_ = 64;
    size_t size_ = 0;
};

}  // namespace ossar
