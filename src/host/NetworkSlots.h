#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace qor {

// Slot-table helpers shared by the network managers: a handle is a slot's index.

template <typename T>
int putInLowestEmptySlot(std::vector<std::unique_ptr<T>>& slots, std::unique_ptr<T> item) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) {
            slots[i] = std::move(item);
            return static_cast<int>(i);
        }
    }
    slots.push_back(std::move(item));
    return static_cast<int>(slots.size() - 1);
}

template <typename T>
bool isOccupiedSlot(const std::vector<std::unique_ptr<T>>& slots, int handle) {
    return handle >= 0 && static_cast<std::size_t>(handle) < slots.size() &&
           slots[static_cast<std::size_t>(handle)] != nullptr;
}

// Destroys the items in slot order, then leaves the table empty.
template <typename T>
void destroyAllSlots(std::vector<std::unique_ptr<T>>& slots) {
    for (auto& slot : slots) slot.reset();
    slots.clear();
}

}  // namespace qor
