// Reuse of the small blocks that game objects live in. A floor creates and drops thousands of
// tiles, sprites and points; each thread keeps the freed blocks of every size and hands them
// out again, so building the next floor takes no trip through the general heap. The blocks a
// thread holds go back to the heap when the thread ends. Sanitizer builds use the heap directly
// so that every object keeps its own guarded block.
#pragma once

#include <cstddef>
#include <memory>

namespace ossar {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 2048;

    // The size class is worked out where the size is known, so only the list step is a call.
    static void* Take(std::size_t size) {
        if (!pooled(size)) return ::operator new(size);
        return TakeOfClass(classOf(size));
    }
    static void Give(void* block, std::size_t size) noexcept {
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        if (!pooled(size)) return ::operator delete(block);
        GiveOfClass(block, classOf(size));
    }

private:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    static constexpr bool pooled(std::size_t size) { return kPooled && size > 0 && size <= kLargest; }
    static constexpr std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

    static void* TakeOfClass(std::size_t sizeClass);
    static void GiveOfClass(void* block, std::size_t sizeClass) noexcept;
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
