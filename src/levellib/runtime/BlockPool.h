// Reuse of the small blocks that game objects live in. A floor creates and drops thousands of
// tiles, sprites and points; a thread whose pool is open keeps the freed blocks of every size and
// hands them out again, so building the next floor takes no trip through the general heap. A
// thread's pool is open while it has a ThreadStorage (runtime/ThreadStorage.h), which gives the
// blocks back to the heap at its end; on other threads every block goes back to the heap at once.
// Sanitizer builds use the heap directly so that every object keeps its own guarded block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ossar {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 2048;

    // Inline, with the size class worked out where the size is known: a step on the thread's list
    // of free blocks costs no call. Only a list's first blocks and the pool's first keeping are calls.
    static void* Take(std::size_t size) {
        if (!pooled(size)) return ::operator new(size);
        const std::size_t sizeClass = classOf(size);
        FreeBlock*& head = blocks_.heads[sizeClass];
        if (FreeBlock* block = head) [[likely]] {
            head = block->next;
            // The next take of the class reads that block: its line is on the way meanwhile.
            __builtin_prefetch(head, 1);
            return block;
        }
        return fresh(sizeClass);
    }
    static void Give(void* block, std::size_t size) noexcept {
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        if (!pooled(size)) return ::operator delete(block);
        if (blocks_.state != PoolState::Open) [[unlikely]]
            return giveWhileClosed(block, classOf(size));
        push(block, classOf(size));
    }

    // The calling thread keeps the blocks given back from now on.
    static void OpenThread() noexcept { blocks_.state = PoolState::Open; }
    // Gives the calling thread's kept blocks back to the heap; later ones go there at once.
    static void CloseThread() noexcept;

private:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    static constexpr bool pooled(std::size_t size) { return kPooled && size > 0 && size <= kLargest; }
    static constexpr std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static constexpr std::size_t kClasses = kLargest / kGranule;

    struct FreeBlock {
        FreeBlock* next;
    };
    enum class PoolState : uint8_t { Closed, Open };
    // One thread's free blocks by size class. It is plain data, so reaching it costs no guard or
    // wrapper call.
    struct ThreadBlocks {
        std::array<FreeBlock*, kClasses> heads;
        PoolState state;
    };
    static inline constinit thread_local ThreadBlocks blocks_{};

    static void push(void* block, std::size_t sizeClass) noexcept {
        auto* free = static_cast<FreeBlock*>(block);
        FreeBlock*& head = blocks_.heads[sizeClass];
        free->next = head;
        head = free;
    }
    static void* fresh(std::size_t sizeClass);
    static void giveWhileClosed(void* block, std::size_t sizeClass) noexcept;
};

// The allocator behind New<T>: single objects (with their shared count) come from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1 || alignof(T) > BlockPool::kGranule) return std::allocator<T>().allocate(n);
        return static_cast<T*>(BlockPool::Take(sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n != 1 || alignof(T) > BlockPool::kGranule) return std::allocator<T>().deallocate(block, n);
        BlockPool::Give(block, sizeof(T));
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace ossar
