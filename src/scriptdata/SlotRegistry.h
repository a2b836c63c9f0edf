#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qorc {

// The handle table behind the C interface: a handle is an index into a vector of slots.
// A new entry takes the lowest free slot or is appended; after a removal the free slots at the
// end are dropped, so handles are reused lowest first. A slot is occupied while it converts to
// true (a non-null pointer, or a record with such a conversion).
template <typename Slot>
class SlotRegistry {
public:
    std::int32_t add(Slot value) {
        std::size_t index = 0;
        while (index < slots.size() && isOccupied(slots[index])) ++index;
        if (index == slots.size())
            slots.push_back(std::move(value));
        else
            slots[index] = std::move(value);
        return static_cast<std::int32_t>(index);
    }

    void remove(std::int32_t handle) {
        if (find(handle) == nullptr) return;
        slots[static_cast<std::size_t>(handle)] = Slot{};
        while (!slots.empty() && !isOccupied(slots.back())) slots.pop_back();
    }

    // The occupied slot of the handle, or null for a handle out of range or free.
    Slot* find(std::int32_t handle) {
        if (handle < 0 || static_cast<std::size_t>(handle) >= slots.size()) return nullptr;
        Slot& slot = slots[static_cast<std::size_t>(handle)];
        return isOccupied(slot) ? &slot : nullptr;
    }

    const std::vector<Slot>& getSlots() const { return slots; }

private:
    static bool isOccupied(const Slot& slot) { return static_cast<bool>(slot); }

    std::vector<Slot> slots;
};

}  // namespace qorc
