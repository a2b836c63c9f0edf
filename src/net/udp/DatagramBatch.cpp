#include "net/udp/DatagramBatch.h"

namespace qor::net {

DatagramBatch::DatagramBatch() : storage(MaxBytes + DatagramCapacity) { received.reserve(MaxDatagrams); }

std::size_t DatagramBatch::receive(UDPSocket& socket, sf::SocketSelector& selector, sf::Time wait) {
    received.clear();
    if (selector.wait(wait)) receiveWaiting(socket);
    return received.size();
}

std::size_t DatagramBatch::receiveWaiting(UDPSocket& socket) {
    received.clear();
    std::size_t used = 0;
    while (received.size() < MaxDatagrams && used < MaxBytes) {
        Datagram datagram{storage.data() + used, 0, sf::IpAddress(), 0};
        if (socket.receiveWaiting(storage.data() + used, DatagramCapacity, datagram.size, datagram.sender,
                                  datagram.senderPort) != sf::Socket::Done)
            break;
        used += datagram.size;
        received.push_back(datagram);
    }
    return received.size();
}

}  // namespace qor::net
