/*
 * Writes the line that counts held-back warnings, using the caller's logger and subject.
 */
#include "net/udp/ThrottledWarning.h"

namespace qor::net {

void ThrottledWarning::logHeldBack(std::size_t count) {
    log.warn("Held back {} more warnings about {} (at most {} are logged a minute)", count, subject,
             AddressThrottle::Budget);
}

}  // namespace qor::net
