// Chooses one entry of a short list by integer weight: one draw per pick, over the total of the
// enabled weights, so a floor depends on when a pick happens and on that total.
#pragma once

#include <cstdint>

#include "levellib/runtime/GameStack.h"

namespace ossar {

// The game's stack of flags (grown like every game stack).
class BoolStack {
public:
    // Appends the flag; returns the new length.
    int32_t Push(bool value) {
        flags_.Push(value ? 1 : 0);
        return flags_.Length();
    }
    int32_t PushTrue() { return Push(true); }
    bool Get(int32_t index) const { return flags_.Get(index) != 0; }
    void Set(int32_t index, bool value) { flags_.Set(index, value ? 1 : 0); }
    int32_t Length() const { return flags_.Length(); }
    int32_t Capacity() const { return flags_.Capacity(); }

private:
    GameStack<uint8_t> flags_;
};

class WeightedPicker {
public:
    // Appends an entry: its weight and whether it takes part.
    void Add(int32_t weight, bool enabled = true) {
        weights.Push(weight);
        this->enabled.Push(enabled);
    }
    // The index of the chosen entry: the first enabled entry at which the running sum of enabled
    // weights exceeds r = RandomIntInRangeSaved(0, total - 1, replaySaved). Raises "Assertion
    // failed!" before drawing when the lists differ in length or no enabled weight is positive.
    int32_t Pick(bool replaySaved) const;

    GameStack<int32_t> weights;
    BoolStack enabled;

private:
    int32_t nextEnabled(int32_t from) const;
};

}  // namespace ossar
