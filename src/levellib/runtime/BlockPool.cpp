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

void BlockPool::CloseThread() noexcept {
    for (std::size_t sizeClass = 0; sizeClass < kClasses; ++sizeClass) {
        FreeBlock*& head = blocks_.heads[sizeClass];
        while (FreeBlock* block = head) {
            head = block->next;
            releaseBlock(block, sizeClass);
        }
    }
    blocks_.state = PoolState::Closed;
}

[[gnu::noinline]] void* BlockPool::fresh(std::size_t sizeClass) { return allocateBlock(sizeClass); }

[[gnu::noinline]] void BlockPool::giveWhileClosed(void* block, std::size_t sizeClass) noexcept {
    releaseBlock(block, sizeClass);
}

}  // namespace ossar
