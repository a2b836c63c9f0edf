// The stack with a random pick and a shuffle, drawn from the shared random source.
#pragma once

#include "levellib/runtime/GameStack.h"
#include "levellib/runtime/Point.h"
#include "levellib/runtime/Random.h"

namespace ossar {

template <class T>
class StackEx : public GameStack<T> {
public:
    // One draw RandomIntInRangeSaved(0, length-1, persistent); an empty stack gives the empty value.
    T ChooseRandom(bool persistent) const {
        int32_t i = RandomIntInRangeSaved(0, this->Length() - 1, persistent);
        return i >= 0 && i < this->Length() ? this->Get(i) : T{};
    }
    // n-1 draws for n elements, in ascending i.
    void Shuffle(bool persistent) {
        for (int32_t i = 1; i < this->Length(); ++i) {
            int32_t j = RandomIntInRangeSaved(0, i, persistent);
            if (j != i) this->swapSlots(i, j);
        }
    }
};

class PortalSeg;
class RoomWithDoor;
class RoomBase;

using StackEx2 = StackEx<Ref<Point>>;
using StackEx3 = StackEx<Ref<PortalSeg>>;
using StackEx4 = StackEx<Ref<RoomWithDoor>>;
using StackEx5 = StackEx<Ref<RoomBase>>;

}  // namespace ossar
