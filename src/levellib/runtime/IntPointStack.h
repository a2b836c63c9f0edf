// A stack of points (object identity) with pop, removal by index and the shuffle.
#pragma once

#include "levellib/runtime/StackEx.h"

namespace ossar {

class IntPointStack : public StackEx<Ref<Point>> {
public:
    // Callers never pop an empty stack; if one does, it gets null instead of a crash.
    Ref<Point> Pop() { return Length() > 0 ? takeTop() : nullptr; }
    void RemoveAt(int32_t index) {
        if (index >= 0 && index < Length()) removeAt(index);
    }
};

}  // namespace ossar
