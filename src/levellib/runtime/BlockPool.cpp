#include "levellib/runtime/BlockPool.h"

#include <array>

namespace ossar {

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;

std::size_t classOf(std::size_t size) { return (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1; }

std::size_t classSize(std::size_t sizeClass) { return (sizeClass + 1) * BlockPool::kGranule; }

// One thread's free blocks by size class. Objects released after the thread's pool is gone (by
// later thread-exit destructors) return to the heap.
class ThreadBlocks {
public:
    ~ThreadBlocks() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = heads_[c]) {
                heads_[c] = block->next;
                ::operator delete(block);
            }
        }
        closed() = true;
    }

    void* take(std::size_t c) {
        FreeBlock* block = heads_[c];
        if (!block) return ::operator new(classSize(c));
        heads_[c] = block->next;
        return block;
    }
    void give(void* block, std::size_t c) noexcept {
        auto* free = static_cast<FreeBlock*>(block);
        free->next = heads_[c];
        heads_[c] = free;
    }

    static bool& closed() {
        static thread_local bool gone = false;
        return gone;
    }

private:
    std::array<FreeBlock*, kClasses> heads_{};
};

ThreadBlocks& threadBlocks() {
    static thread_local ThreadBlocks blocks;
    return blocks;
}

bool pooled(std::size_t size) { return kPooled && size > 0 && size <= BlockPool::kLargest; }
}  // namespace

void* BlockPool::Take(std::size_t size) {
    if (!pooled(size)) return ::operator new(size);
    if (ThreadBlocks::closed()) return ::operator new(classSize(classOf(size)));
    return threadBlocks().take(classOf(size));
}

void BlockPool::Give(void* block, std::size_t size) noexcept {
    // Unsized: clang declares the sized form only with -fsized-deallocation.
    if (!pooled(size) || ThreadBlocks::closed()) return ::operator delete(block);
    threadBlocks().give(block, classOf(size));
}

}  // namespace ossar
