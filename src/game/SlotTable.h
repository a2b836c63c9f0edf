#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Error.h"

namespace qor {

// Owned objects in numbered slots; an object's handle is its slot index. A new object
// takes the lowest empty slot, or a new slot at the end.
template <typename T>
class SlotTable {
public:
    SlotTable() = default;
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;
    ~SlotTable() { clear(); }

    // Throws Error when there is no object.
    int insert(std::unique_ptr<T> object) {
        if (!object) throw Error("No object to keep in a slot");
        for (std::size_t index = 0; index < slots.size(); ++index) {
            if (!slots[index]) {
                slots[index] = std::move(object);
                return static_cast<int>(index);
            }
        }
        slots.push_back(std::move(object));
        return static_cast<int>(slots.size() - 1);
    }

    bool has(int handle) const {
        return handle >= 0 && static_cast<std::size_t>(handle) < slots.size() &&
               slots[static_cast<std::size_t>(handle)];
    }

    // Null for an empty slot; the index must be below size().
    T* at(std::size_t index) const { return slots[index].get(); }
    std::size_t size() const { return slots.size(); }

    // Empties the slot and destroys its object, in that order.
    void destroy(std::size_t index) { std::unique_ptr<T> taken = std::move(slots[index]); }

    void dropEmptyEnd() {
        while (!slots.empty() && !slots.back()) slots.pop_back();
    }

    // Destroys every object in slot order and leaves no slot.
    void clear() {
        for (std::size_t index = 0; index < slots.size(); ++index) destroy(index);
        slots.clear();
    }

private:
    std::vector<std::unique_ptr<T>> slots;
};

}  // namespace qor
