/*
 * Carries peer-to-peer packets between the local user and the puppets in one queue per channel.
 * Packets for the local user are held until a session with their sender is accepted, and the first
 * held packet queues a request for that. Sending to a user accepts the session too, so a reply to
 * a stranger also releases what that stranger has sent. Puppets have no sessions and can read
 * whatever was sent to them.
 */
#include <algorithm>
#include <cstring>

#include "steam/SimulatedSteam.h"

namespace qor::steam::sim {

// Delivery is immediate and keeps the sending order. Two packets from an unaccepted user 7 are
// both stored, but only the first queues a request, because the second insert into
// requestedSessions finds 7 already there.
void SimulatedSteam::sendPacketAs(std::uint64_t sender, std::uint64_t to, std::vector<char> data,
                                  std::int32_t channel) {
    if (to != localID) {
        puppetInboxes[{to, channel}].push_back({sender, std::move(data)});
        return;
    }
    inbox[channel].push_back({sender, std::move(data)});
    // The first packet of a session not accepted yet asks for acceptance once.
    if (acceptedSessions.count(sender) == 0 && requestedSessions.insert(sender).second)
        queueFor(localID, port::P2PSessionRequest_t{sender});
}

bool SimulatedSteam::sendP2PPacket(std::uint64_t remote, const void* data, std::uint32_t size, port::P2PSend,
                                   std::int32_t channel) {
    // No check is made that the remote user exists: the packet is then stored for an ID nobody
    // reads, and the call still succeeds.
    if (!call("SendP2PPacket") || remote == 0 || remote == localID) return false;
    // Sending to a user accepts the session with that user.
    acceptedSessions.insert(remote);
    const char* bytes = static_cast<const char*>(data);
    // The bytes are copied, so the caller may reuse its buffer as soon as this returns.
    sendPacketAs(localID, remote, std::vector<char>(bytes, bytes + size), channel);
    return true;
}

void SimulatedSteam::puppetSendP2P(std::uint64_t puppet, std::uint64_t to, std::vector<char> data,
                                   std::int32_t channel) {
    sendPacketAs(puppet, to, std::move(data), channel);
}

std::optional<std::pair<std::uint64_t, std::vector<char>>> SimulatedSteam::puppetReadP2P(
    std::uint64_t puppet, std::int32_t channel) {
    auto found = puppetInboxes.find({puppet, channel});
    if (found == puppetInboxes.end() || found->second.empty()) return std::nullopt;
    Packet packet = std::move(found->second.front());
    found->second.pop_front();
    return std::pair(packet.sender, std::move(packet.data));
}

// Looks past held packets instead of stopping at them: with a packet from unaccepted user 5 ahead
// of one from accepted user 6, it finds the one from 6. The end iterator means there is none to
// read and is comparable with inbox[channel].end(), as both come from the same queue.
std::deque<SimulatedSteam::Packet>::iterator SimulatedSteam::nextAccepted(std::int32_t channel) {
    std::deque<Packet>& queue = inbox[channel];
    return std::find_if(queue.begin(), queue.end(),
                        [this](const Packet& packet) { return acceptedSessions.count(packet.sender) != 0; });
}

bool SimulatedSteam::isP2PPacketAvailable(std::uint32_t& size, std::int32_t channel) {
    if (!call("IsP2PPacketAvailable")) return false;
    auto next = nextAccepted(channel);
    if (next == inbox[channel].end()) return false;
    size = static_cast<std::uint32_t>(next->data.size());
    return true;
}

bool SimulatedSteam::readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size,
                                   std::uint64_t& remote, std::int32_t channel) {
    if (!call("ReadP2PPacket")) return false;
    // Uses up one failure per read and leaves the packet queued, so with readFailures at 2 the
    // third read delivers it.
    if (faultSwitches.readFailures > 0) {
        --faultSwitches.readFailures;
        return false;
    }
    auto next = nextAccepted(channel);
    if (next == inbox[channel].end()) return false;
    // Reports the full size even if the buffer is smaller. A packet of 10 bytes read into 4 gives
    // size 10 and the first 4 bytes, and the rest is lost when the packet is erased;
    // isP2PPacketAvailable gives the size beforehand.
    size = static_cast<std::uint32_t>(next->data.size());
    remote = next->sender;
    const std::size_t count = std::min<std::size_t>(capacity, next->data.size());
    // memcpy may not be given null pointers even for zero bytes, and an empty packet or buffer can
    // bring them.
    if (count > 0) std::memcpy(buffer, next->data.data(), count);
    inbox[channel].erase(next);
    return true;
}

bool SimulatedSteam::acceptP2PSessionWithUser(std::uint64_t remote) {
    if (!call("AcceptP2PSessionWithUser") || remote == 0) return false;
    acceptedSessions.insert(remote);
    return true;
}

bool SimulatedSteam::closeP2PSessionWithUser(std::uint64_t remote) {
    if (!call("CloseP2PSessionWithUser")) return false;
    acceptedSessions.erase(remote);
    // Forgotten along with the acceptance, so the next packet from this user asks again instead of
    // being held without a request.
    requestedSessions.erase(remote);
    // Unread packets from this user are dropped on every channel; packets already sent to the user
    // stay in puppetInboxes.
    for (auto& [channel, queue] : inbox)
        std::erase_if(queue, [remote](const Packet& packet) { return packet.sender == remote; });
    return true;
}

}  // namespace qor::steam::sim
