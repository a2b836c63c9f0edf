#include "levellib/runtime/BlockPool.h"

#include <array>
#include <cstdint>

namespace ossar {

namespace {
struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;

std::size_t classSize(std::size_t sizeClass) { return (sizeClass + 1) * BlockPool::kGranule; }

// One thread's free blocks by size class. It is plain data, so reaching it costs no guard or
// wrapper call; the release at thread end is armed by the first block the pool gets to keep.
enum class PoolState : uint8_t { Unarmed, Open, Closed };

struct ThreadBlocks {
    std::array<FreeBlock*, kClasses> heads;
    PoolState state;
};

constinit thread_local ThreadBlocks blocks{};

// Returns the thread's blocks to the heap. Objects released after it (by later thread-exit
// destructors) go to the heap directly.
struct Release {
    ~Release() {
        for (FreeBlock*& head : blocks.heads) {
            while (FreeBlock* block = head) {
                head = block->next;
                ::operator delete(block);
            }
        }
        blocks.state = PoolState::Closed;
    }
};

void push(void* block, std::size_t sizeClass) {
    auto* free = static_cast<FreeBlock*>(block);
    FreeBlock*& head = blocks.heads[sizeClass];
    free->next = head;
    head = free;
}

[[gnu::noinline]] void* fresh(std::size_t sizeClass) { return ::operator new(classSize(sizeClass)); }

[[gnu::noinline]] void giveWhileNotOpen(void* block, std::size_t sizeClass) {
    if (blocks.state == PoolState::Closed) return ::operator delete(block);
    static thread_local Release release;
    blocks.state = PoolState::Open;
    push(block, sizeClass);
}
}  // namespace

void* BlockPool::TakeOfClass(std::size_t sizeClass) {
    FreeBlock*& head = blocks.heads[sizeClass];
    if (FreeBlock* block = head) [[likely]] {
        head = block->next;
        return block;
    }
    return fresh(sizeClass);
}

void BlockPool::GiveOfClass(void* block, std::size_t sizeClass) noexcept {
    if (blocks.state != PoolState::Open) [[unlikely]]
        return giveWhileNotOpen(block, sizeClass);
    push(block, sizeClass);
}

}  // namespace ossar
