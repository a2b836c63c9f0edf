#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <string>
#include <utility>

#include "foundation/Logger.h"
#include "foundation/TimeSource.h"
#include "net/udp/AddressThrottle.h"

namespace qor::net {

// One kind of warning about what peers send, logged at most once a minute per address and a few
// times a minute in all. What the total held back is counted in one line, written with the first
// occurrence after the minute in which it was held back.
class ThrottledWarning {
public:
    static inline const sf::Time Interval = sf::seconds(60);

    // `subject` names the kind in the counting line: "Held back N more warnings about <subject>".
    ThrottledWarning(Logger& log, TimeSource& source, std::string subject)
        : log(log), throttle(Interval, source), subject(std::move(subject)) {}

    template <typename... Args>
    void warn(const sf::IpAddress& address, fmt::format_string<Args...> format, Args&&... args) {
        const AddressThrottle::Answer answer = throttle.ask(address);
        if (answer.heldBack > 0) logHeldBack(answer.heldBack);
        if (answer.due) log.warn(format, std::forward<Args>(args)...);
    }

private:
    void logHeldBack(std::size_t count);

    Logger& log;
    AddressThrottle throttle;
    std::string subject;
};

}  // namespace qor::net
