// A stack of points (object identity) with pop and removal by index.
#pragma once

#include "levellib/host/GameStack.h"
#include "levellib/host/Point.h"

namespace ossar {

class IntPointStack : public GameStack<Ref<Point>> {
public:
    // The caller guarantees a non-empty stack.
    Ref<Point> Pop() { return takeTop(); }
    void RemoveAt(int32_t index) { removeAt(index); }
};

}  // namespace ossar
