#include "levellib/map/MarkedCells.h"

#include <bit>
#include <utility>

namespace ossar {

namespace {
// Enough for the walks that meet an exit early; larger ones grow the table.
constexpr size_t kFirstSlots = 1024;
}  // namespace

MarkedCells::MarkedCells()
    : slots_(kFirstSlots),
      mask_(kFirstSlots - 1),
      shift_(64u - static_cast<uint32_t>(std::countr_zero(kFirstSlots))) {}

bool MarkedCells::Mark(int32_t x, int32_t y) {
    const uint64_t k = key(x, y);
    size_t i = find(k);
    if (slots_[i].used) return false;
    // At most three quarters of the slots are used, so a probe always meets a free one.
    if ((size_ + 1) * 4 > slots_.size() * 3) {
        grow();
        i = find(k);
    }
    slots_[i] = Slot{k, true};
    ++size_;
    return true;
}

void MarkedCells::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64u - static_cast<uint32_t>(std::countr_zero(slots_.size()));
    for (const Slot& slot : old)
        if (slot.used) slots_[find(slot.key)] = slot;
}

}  // namespace ossar
