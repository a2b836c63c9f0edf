#include "net/udp/HostLookup.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace qor::net {

namespace {

using Answer = HostLookup::Answer;

// The threads of dropped lookups that were still resolving. Each is joined once its answer is
// in; at exit the owner waits a bounded time and lets go of threads still blocked in the
// system resolver, which hold nothing but their own answer.
class DroppedLookups {
public:
    ~DroppedLookups() {
        if (finish(exitBound)) return;
        std::lock_guard lock(mutex);
        for (Entry& entry : entries) entry.thread.detach();
    }

    void add(std::thread thread, std::shared_ptr<Answer> answer) {
        std::lock_guard lock(mutex);
        joinEnded();
        entries.push_back({std::move(thread), std::move(answer)});
    }

    bool finish(std::chrono::milliseconds bound) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (true) {
            {
                std::lock_guard lock(mutex);
                joinEnded();
                if (entries.empty()) return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<Answer> answer;
    };
    static constexpr std::chrono::milliseconds exitBound{2000};

    void joinEnded() {
        std::erase_if(entries, [](Entry& entry) {
            if (!entry.answer->done.load(std::memory_order_acquire)) return false;
            entry.thread.join();
            return true;
        });
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

DroppedLookups& droppedLookups() {
    static DroppedLookups owner;
    return owner;
}

void resolve(const std::string& host, const HostResolver& resolver, Answer& answer) {
    try {
        answer.address = resolver(host);
    } catch (const std::exception&) {
        answer.address = sf::IpAddress::None;
    }
    answer.done.store(true, std::memory_order_release);
}

}  // namespace

HostLookup::HostLookup(std::string host, HostResolver resolver) {
    // Made before the thread starts, so that it outlives every lookup that may be dropped.
    droppedLookups();
    thread = std::thread([answer = answer, host = std::move(host), resolver = std::move(resolver)] {
        resolve(host, resolver, *answer);
    });
}

HostLookup::~HostLookup() {
    if (!thread.joinable()) return;
    if (answer->done.load(std::memory_order_acquire))
        thread.join();
    else
        droppedLookups().add(std::move(thread), answer);
}

std::optional<sf::IpAddress> HostLookup::result() {
    if (!answer->done.load(std::memory_order_acquire)) return std::nullopt;
    if (thread.joinable()) thread.join();
    return answer->address;
}

bool HostLookup::finishDropped(std::chrono::milliseconds bound) { return droppedLookups().finish(bound); }

}  // namespace qor::net
