#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace gui3 {

// A vector that may change while it is being walked: the first insertion or removal
// during a walk copies the list, and running walks go on over that copy.
template <typename T>
class LockableVector {
public:
    // One walk. It reads the copy when one exists, else the live list.
    class LockingIterator {
    public:
        explicit LockingIterator(LockableVector& vector) : vector(&vector) { ++vector.lockCount; }
        ~LockingIterator() {
            if (vector != nullptr) vector->unlock();
        }
        LockingIterator(const LockingIterator&) = delete;
        LockingIterator& operator=(const LockingIterator&) = delete;

        std::size_t size() const { return current().size(); }
        const T& operator[](std::size_t index) const { return current()[index]; }
        // True once the list changed during the walk: entries may then be gone.
        bool readsCopy() const { return vector->snapshot != nullptr; }
        // The vector was destroyed during the walk; the walk must touch it no more.
        void abandon() { vector = nullptr; }

    private:
        const std::vector<T>& current() const { return vector->snapshot ? *vector->snapshot : vector->data; }

        LockableVector* vector;
    };

    std::vector<T>& live() { return data; }
    const std::vector<T>& live() const { return data; }
    bool isLocked() const { return lockCount > 0; }

    // Call before inserting into or erasing from live().
    void prepareChange() {
        if (lockCount > 0 && !snapshot) snapshot = std::make_unique<std::vector<T>>(data);
    }

private:
    void unlock() {
        if (--lockCount == 0) snapshot.reset();
    }

    std::vector<T> data;
    std::unique_ptr<std::vector<T>> snapshot;
    int lockCount = 0;
};

}  // namespace gui3
