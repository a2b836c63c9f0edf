#include "net/udp/DatagramBatch.h"

#include <algorithm>
#include <cstring>

namespace qor::net {

DatagramBatch::DatagramBatch() : storage(MaxBytes + ReadAhead * DatagramCapacity), readAhead(ReadAhead) {
    received.reserve(MaxDatagrams);
}

std::size_t DatagramBatch::receive(UDPSocket& socket, sf::SocketSelector& selector, sf::Time wait) {
    received.clear();
    if (selector.wait(wait)) receiveWaiting(socket);
    return received.size();
}

std::size_t DatagramBatch::receiveWaiting(UDPSocket& socket) {
    received.clear();
    std::size_t used = 0;
    while (received.size() < MaxDatagrams && used < MaxBytes) {
        // Each datagram is read into a slot of full size, then moved up against the last.
        char* slots = storage.data() + used;
        const std::size_t wanted = std::min(ReadAhead, MaxDatagrams - received.size());
        const std::size_t count = socket.receiveWaiting(slots, DatagramCapacity, wanted, readAhead.data());
        for (std::size_t i = 0; i < count; ++i) {
            char* target = storage.data() + used;
            std::memmove(target, slots + i * DatagramCapacity, readAhead[i].size);
            received.push_back(
                Datagram{target, readAhead[i].size, readAhead[i].sender, readAhead[i].senderPort});
            used += readAhead[i].size;
        }
        // Fewer than asked for: nothing more is waiting.
        if (count < wanted) break;
    }
    return received.size();
}

}  // namespace qor::net
