#include "levellib/runtime/BlockPool.h"

namespace ossar {

// Objects released after it (by later thread-exit destructors) go to the heap directly.
struct BlockPool::Release {
    ~Release() {
        for (FreeBlock*& head : blocks_.heads) {
            while (FreeBlock* block = head) {
                head = block->next;
                ::operator delete(block);
            }
        }
        blocks_.state = PoolState::Closed;
    }
};

[[gnu::noinline]] void* BlockPool::fresh(std::size_t sizeClass) {
    return ::operator new((sizeClass + 1) * kGranule);
}

[[gnu::noinline]] void BlockPool::giveWhileNotOpen(void* block, std::size_t sizeClass) noexcept {
    if (blocks_.state == PoolState::Closed) return ::operator delete(block);
    static thread_local Release release;
    blocks_.state = PoolState::Open;
    push(block, sizeClass);
}

}  // namespace ossar
