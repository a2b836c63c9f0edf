#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace qor::net {

// Turns a host name into an IPv4 address; None when it resolves to nothing. May block.
using HostResolver = std::function<sf::IpAddress(const std::string& host)>;

// One host-name lookup on a thread of its own. The thread shares only the answer with the
// lookup, so the lookup may be dropped at any time without waiting: a thread still resolving
// then passes to a process-wide owner, which joins it once it has ended (at the latest at exit,
// where it waits a bounded time).
class HostLookup {
public:
    HostLookup(std::string host, HostResolver resolver);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // The resolver's answer once it has given one (a failure in it reads as None).
    std::optional<sf::IpAddress> result();

    // Joins every dropped lookup that has ended and waits up to the bound for the others;
    // true when none is left running.
    static bool finishDropped(std::chrono::milliseconds bound);

    struct Answer {
        std::atomic<bool> done{false};
        sf::IpAddress address;
    };

private:
    std::shared_ptr<Answer> answer = std::make_shared<Answer>();
    std::thread thread;
};

}  // namespace qor::net
