/*
 * Forwards packets, events and cut-off warnings to the owning server under the client's ID; only a
 * reference is held, so the server must outlive the connection.
 */
#include "net/udp/UDPServerConnection.h"

#include <utility>

#include "net/udp/UDPServer.h"

namespace qor::net {

UDPServerConnection::UDPServerConnection(UDPServer& owner, int id, EventQueue::Sender eventSender,
                                         TimeSource& source)
    : AbstractUDPConnection(source), server(owner), clientID(id), sender(eventSender) {
    // The server's sendPacket skips clients that are not Connected, so the accepting reply depends
    // on this.
    setStatus(Status::Connected);
}

void UDPServerConnection::sendPacket(const Packet& packet) { server.sendPacket(clientID, packet); }

EventQueue::Admission UDPServerConnection::pushEvent(Event event) {
    return server.pushEvent(clientID, sender, std::move(event));
}

void UDPServerConnection::warnOfCutOff(const std::string& reason) { server.warnOfCutOff(clientID, reason); }

}  // namespace qor::net
