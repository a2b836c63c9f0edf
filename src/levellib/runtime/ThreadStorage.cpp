#include "levellib/runtime/ThreadStorage.h"

#include <atomic>

#include "levellib/runtime/BlockPool.h"

namespace ossar {

namespace {
// Plain data: reaching it registers nothing at thread exit.
constinit thread_local ThreadStorage* installed = nullptr;
constinit std::atomic<std::size_t> slotCount{0};
}  // namespace

ThreadStorage::ThreadStorage() : previous_(installed), installed_(true) {
    installed = this;
    if (!previous_) BlockPool::OpenThread();
}

ThreadStorage::~ThreadStorage() {
    releaseKept();
    if (!installed_) return;
    if (!previous_) BlockPool::CloseThread();
    installed = previous_;
}

std::size_t ThreadStorage::nextSlot() { return slotCount.fetch_add(1, std::memory_order_relaxed); }

ThreadStorage& ThreadStorage::current() {
    if (ThreadStorage* storage = installed) return *storage;
    static ThreadStorage shared{Shared{}};
    return shared;
}

void ThreadStorage::keep(std::size_t slot, std::unique_ptr<Holder> holder) {
    if (kept_.size() <= slot) kept_.resize(slot + 1);
    kept_[slot] = std::move(holder);
}

// Last slot first; an object that reaches for a kept object while it ends finds a fresh one,
// which goes too.
void ThreadStorage::releaseKept() noexcept {
    while (!kept_.empty()) {
        std::unique_ptr<Holder> last = std::move(kept_.back());
        kept_.pop_back();
        last.reset();
    }
}

}  // namespace ossar
