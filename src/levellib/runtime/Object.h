// Lifetime of the game code's objects.
//
// Game objects are held by shared references (Ref<T>); a collection holds the object itself.
// Ownership points one way only: from statics and containers down to what they hold, from a
// parent to its children. Back-references (a node's parent or document, an owner link) never
// own: they are plain pointers into a structure that owns the referrer (an XML document owns
// all its nodes in an arena) or weak references where the referrer may outlive its target.
// With no owning cycles, reference counting frees every object as soon as it is unreachable,
// so the full collection that the worker runs after freeing a level has nothing left to do.
//
// The counts are plain integers, not atomics: one thread, the worker, owns the game state (before
// it starts and after it is joined, the thread that starts or joins it). Nothing of the game crosses
// to a caller's thread: callers post commands and read finished level views, which are plain copies.
// What does cross (a request's copy, the result slots) keeps the standard shared pointer.
#pragma once

#include <memory>
#include <utility>

#include "levellib/runtime/BlockPool.h"

namespace ossar {

// Counts changed by one thread at a time.
inline constexpr __gnu_cxx::_Lock_policy kGameThreadCounts = __gnu_cxx::_S_single;

template <class T>
using Ref = std::__shared_ptr<T, kGameThreadCounts>;
// A reference that does not keep its object alive; reads as null once the object has died.
template <class T>
using WeakRef = std::__weak_ptr<T, kGameThreadCounts>;
// The base of an object that hands out references to itself (shared_from_this()).
template <class T>
using RefFromThis = std::__enable_shared_from_this<T, kGameThreadCounts>;

template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return std::__allocate_shared<T, kGameThreadCounts>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

// The runtime's full collection: a no-op under reference counting (see above).
void GameCollectGarbage();

}  // namespace ossar
