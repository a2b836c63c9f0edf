#include "levellib/runtime/BlockPool.h"

#include <new>

namespace ossar {

namespace {
// Blocks of several cache lines (tiles, entities) start on a line, so that an object's fields fall
// on the same lines in every block: a tile's first line holds its count, its place and its flags.
constexpr std::size_t kLine = 64;
constexpr std::size_t kLineAligned = 4 * kLine;

std::size_t blockSize(std::size_t sizeClass) { return (sizeClass + 1) * BlockPool::kGranule; }

void* allocateBlock(std::size_t sizeClass) {
    const std::size_t size = blockSize(sizeClass);
    if (size < kLineAligned) return ::operator new(size);
    return ::operator new (size, std::align_val_t{kLine});
}

void releaseBlock(void* block, std::size_t sizeClass) noexcept {
    if (blockSize(sizeClass) < kLineAligned) return ::operator delete(block);
    ::operator delete (block, std::align_val_t{kLine});
}
}  // namespace

// Objects released after it (by later thread-exit destructors) go to the heap directly.
struct BlockPool::Release {
    ~Release() {
        for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
            FreeBlock*& head = blocks_.heads[sizeClass];
            while (FreeBlock* block = head) {
                head = block->next;
                releaseBlock(block, sizeClass);
            }
        }
        blocks_.state = PoolState::Closed;
    }
};

[[gnu::noinline]] void* BlockPool::fresh(std::size_t sizeClass) { return allocateBlock(sizeClass); }

[[gnu::noinline]] void BlockPool::giveWhileNotOpen(void* block, std::size_t sizeClass) noexcept {
    if (blocks_.state == PoolState::Closed) return releaseBlock(block, sizeClass);
    static thread_local Release release;
    blocks_.state = PoolState::Open;
    push(block, sizeClass);
}

}  // namespace ossar
