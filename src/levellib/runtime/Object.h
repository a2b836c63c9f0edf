// Lifetime of the game code's objects.
//
// Game objects are held by shared references (Ref<T>); a collection holds the object itself.
// Ownership points one way only: from statics and containers down to what they hold, from a
// parent to its children. Back-references (a node's parent or document, an owner link) never
// own: they are plain pointers into a structure that owns the referrer (an XML document owns
// all its nodes in an arena) or weak references where the referrer may outlive its target.
// With no owning cycles, reference counting frees every object as soon as it is unreachable,
// so the full collection that the worker runs after freeing a level has nothing left to do.
#pragma once

#include <memory>
#include <utility>

#include "levellib/runtime/BlockPool.h"

namespace ossar {

template <class T>
using Ref = std::shared_ptr<T>;

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

// The runtime's full collection: a no-op under reference counting (see above).
void GameCollectGarbage();

}  // namespace ossar
