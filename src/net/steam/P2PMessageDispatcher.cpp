/*
 * Distributes Steam's single stream of peer-to-peer packets by sender. Receivers register under a
 * SteamID; process then empties the queue, passing each packet to the receivers of its sender, and
 * closes the requested sessions last.
 */
#include "net/steam/P2PMessageDispatcher.h"

#include <algorithm>

#include "steam/SteamPort.h"

namespace qor::steam {

// The ID tells apart several receivers of one sender, so each can be removed alone. The returned
// Callback refers to this dispatcher, which must outlive it.
Callback P2PMessageDispatcher::addMessageCallback(std::uint64_t sender, Function function) {
    const std::uint32_t id = nextReceiverID++;
    receivers[sender].push_back(Receiver{id, std::move(function)});
    return Callback::forGenericRegistration([this, sender, id] { unregisterMessageCallback(sender, id); });
}

// Unknown senders or IDs are ignored. A sender's entry goes with its last receiver, so the map
// does not grow with past peers.
void P2PMessageDispatcher::unregisterMessageCallback(std::uint64_t sender, std::uint32_t receiverID) {
    auto found = receivers.find(sender);
    if (found == receivers.end()) return;
    std::erase_if(found->second,
                  [receiverID](const Receiver& receiver) { return receiver.id == receiverID; });
    if (found->second.empty()) receivers.erase(found);
}

// Deferred to the end of process, so that packets already waiting from this sender are still read
// first.
void P2PMessageDispatcher::closeP2PSession(std::uint64_t sender) { sessionsToClose.push_back(sender); }

void P2PMessageDispatcher::process() {
    port::SteamPort& steam = port::getSteamPort();
    std::uint32_t size = 0;
    // A false result leaves the remaining packets for the next call.
    while (steam.isP2PPacketAvailable(size, 0))
        if (!dispatchNext(size)) break;
    for (std::uint64_t sender : sessionsToClose) steam.closeP2PSessionWithUser(sender);
    sessionsToClose.clear();
}

bool P2PMessageDispatcher::dispatchNext(std::uint32_t reportedSize) {
    // The reported size is capped before allocating: a report of 3000000 bytes still gives a
    // buffer of 1048576.
    std::vector<char> buffer(std::min(reportedSize, MaxPacketBytes));
    std::uint32_t size = 0;
    std::uint64_t sender = 0;
    if (!port::getSteamPort().readP2PPacket(buffer.data(), static_cast<std::uint32_t>(buffer.size()), size,
                                            sender, 0)) {
        // The packet stays pending, so reading on would never end.
        logger.warn("Failed to read a pending peer-to-peer packet of {} bytes; trying again next tick",
                    reportedSize);
        return false;
    }
    // The packet is larger than the capped buffer, so its content is not complete. Returning true
    // lets the pass go on to the next one.
    if (size > buffer.size()) {
        logger.warn("Dropping a peer-to-peer packet of {} bytes from {}: larger than {} bytes", size, sender,
                    MaxPacketBytes);
        return true;
    }
    auto found = receivers.find(sender);
    // Already taken off the queue, a packet from a sender without receivers is simply dropped.
    if (found == receivers.end()) return true;
    buffer.resize(size);
    for (const Receiver& receiver : found->second) receiver.callback(buffer.data(), size);
    return true;
}

}  // namespace qor::steam
