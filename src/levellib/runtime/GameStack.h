// The stack of the game code: an array with a count, bottom at slot 0, storage grown to
// count*2+10 slots when full, freed slots cleared so that they hold no reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ossar {

template <class T>
class GameStack {
public:
    void Push(T value) {
        if (count_ == static_cast<int32_t>(slots_.size()))
            slots_.resize(static_cast<size_t>(count_) * 2 + 10);
        slots_[static_cast<size_t>(count_++)] = std::move(value);
    }
    // The elements of `values` from `start`, `count` of them (all to the end when count < 0).
    void PushArray(const std::vector<T>& values, int32_t start = 0, int32_t count = -1) {
        int32_t end = static_cast<int32_t>(values.size());
        if (count >= 0 && start + count < end) end = start + count;
        for (int32_t i = start < 0 ? 0 : start; i < end; ++i) Push(values[static_cast<size_t>(i)]);
    }
    void PushAll(const GameStack& other) {
        for (int32_t i = 0; i < other.Length(); ++i) Push(other.Get(i));
    }
    int32_t Length() const { return count_; }
    const T& Get(int32_t index) const { return slots_[static_cast<size_t>(index)]; }
    void Set(int32_t index, T value) { slots_[static_cast<size_t>(index)] = std::move(value); }
    int32_t Capacity() const { return static_cast<int32_t>(slots_.size()); }
    void Clear() {
        for (int32_t i = 0; i < count_; ++i) slots_[static_cast<size_t>(i)] = T{};
        count_ = 0;
    }

    const T* begin() const { return slots_.data(); }
    const T* end() const { return slots_.data() + count_; }

protected:
    void swapSlots(int32_t a, int32_t b) {
        std::swap(slots_[static_cast<size_t>(a)], slots_[static_cast<size_t>(b)]);
    }
    T takeTop() {
        T top = std::move(slots_[static_cast<size_t>(--count_)]);
        slots_[static_cast<size_t>(count_)] = T{};
        return top;
    }
    void removeAt(int32_t index) {
        for (int32_t i = index; i + 1 < count_; ++i)
            slots_[static_cast<size_t>(i)] = std::move(slots_[static_cast<size_t>(i) + 1]);
        slots_[static_cast<size_t>(--count_)] = T{};
    }

private:
    std::vector<T> slots_;
    int32_t count_ = 0;
};

}  // namespace ossar
