// A non-owning reference between level objects (a target, a partner, a chain neighbour).
// The level lists own the objects, so a link never keeps one alive, and cycles between objects
// (boss floors, snake chains, switch pairs) die with the floor. An expired link reads as null.
#pragma once

#include <memory>

#include "levellib/runtime/Object.h"

namespace ossar {

template <class T>
class Link {
public:
    Link() = default;
    Link(const Ref<T>& target) : target_(target) {}  // NOLINT: converts like a reference
    Link& operator=(const Ref<T>& target) {
        target_ = target;
        return *this;
    }
    Link& operator=(std::nullptr_t) {
        target_.reset();
        return *this;
    }

    Ref<T> get() const { return target_.lock(); }
    explicit operator bool() const { return !target_.expired(); }
    void reset() { target_.reset(); }

private:
    WeakRef<T> target_;
};

}  // namespace ossar
