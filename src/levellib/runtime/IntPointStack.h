// A stack of points (object identity) with pop and removal by index.
#pragma once

#include "levellib/runtime/GameStack.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class IntPointStack : public GameStack<Ref<Point>> {
public:
    // Callers never pop an empty stack; if one does, it gets null instead of a crash.
    Ref<Point> Pop() { return Length() > 0 ? takeTop() : nullptr; }
    void RemoveAt(int32_t index) {
        if (index >= 0 && index < Length()) removeAt(index);
    }
};

}  // namespace ossar
