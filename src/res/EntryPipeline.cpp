#include "res/EntryPipeline.h"

#include <algorithm>

namespace res {

namespace {

// Prepared entries waiting for the taker may hold this much before the workers pause
// (the entry the taker waits for is always prepared).
constexpr std::uint64_t readyByteBudget = 128ull << 20;
// Entries differ in cost by a hundredfold and more: a worker busy with a large one must not
// leave the others idle behind a short window while the taker waits for it.
constexpr std::size_t entriesAheadPerThread = 16;

PreparedEntry prepareCaught(const EntryPipeline::Prepare& prepare, std::size_t index) {
    PreparedEntry entry;
    try {
        prepare(index, entry);
    } catch (...) {
        entry.exception = std::current_exception();
    }
    return entry;
}

}  // namespace

EntryPipeline::EntryPipeline(std::size_t entryCount, unsigned threads, Prepare prepareEntry)
    : count(entryCount), window(entriesAheadPerThread * threads), prepare(std::move(prepareEntry)) {
    const std::size_t workerCount = std::min<std::size_t>(threads, count);
    if (workerCount <= 1) return;
    workers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) workers.emplace_back([this] { work(); });
}

EntryPipeline::~EntryPipeline() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    claimable.notify_all();
    for (auto& worker : workers) worker.join();
}

bool EntryPipeline::mayClaim() const {
    if (nextClaim == nextTake) return true;
    return nextClaim < nextTake + window && readyBytes < readyByteBudget;
}

void EntryPipeline::work() {
    std::unique_lock lock(mutex);
    for (;;) {
        claimable.wait(lock, [this] { return stopping || nextClaim >= count || mayClaim(); });
        if (stopping || nextClaim >= count) return;
        const std::size_t index = nextClaim++;
        lock.unlock();
        PreparedEntry entry = prepareCaught(prepare, index);
        lock.lock();
        readyBytes += entry.record.size();
        ready.emplace(index, std::move(entry));
        prepared.notify_all();
    }
}

PreparedEntry EntryPipeline::take() {
    PreparedEntry entry;
    if (workers.empty()) {
        entry = prepareCaught(prepare, nextTake++);
    } else {
        std::unique_lock lock(mutex);
        prepared.wait(lock, [this] { return ready.contains(nextTake); });
        auto found = ready.find(nextTake);
        entry = std::move(found->second);
        ready.erase(found);
        readyBytes -= entry.record.size();
        ++nextTake;
        claimable.notify_all();
    }
    if (entry.exception) std::rethrow_exception(entry.exception);
    return entry;
}

}  // namespace res
