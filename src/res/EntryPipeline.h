#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace res {

// One source file made ready for a package: its whole record (header and stored bytes)
// with the line that reports it, or why it failed.
struct PreparedEntry {
    std::vector<char> record;
    std::string added;
    bool failed = false;
    std::string failure;
    std::exception_ptr exception;
};

// Prepares the entries of one build on a pool of worker threads and hands them out
// in list order. The workers run ahead of the taker by a bounded number of entries
// and of prepared bytes. With one thread every entry is prepared by take() itself.
class EntryPipeline {
public:
    using Prepare = std::function<void(std::size_t index, PreparedEntry& entry)>;

    EntryPipeline(std::size_t count, unsigned threads, Prepare prepare);
    // Stops the workers and waits for them.
    ~EntryPipeline();
    EntryPipeline(const EntryPipeline&) = delete;
    EntryPipeline& operator=(const EntryPipeline&) = delete;

    // The next entry in list order; rethrows what its preparation threw.
    PreparedEntry take();

private:
    void work();
    bool mayClaim() const;

    const std::size_t count;
    const std::size_t window;
    const Prepare prepare;
    std::mutex mutex;
    std::condition_variable claimable;
    std::condition_variable prepared;
    std::map<std::size_t, PreparedEntry> ready;
    std::uint64_t readyBytes = 0;
    std::size_t nextClaim = 0;
    std::size_t nextTake = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
};

}  // namespace res
