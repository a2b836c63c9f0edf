#pragma once

#include "foundation/Logger.h"
#include "foundation/TimeSource.h"
#include "net/udp/DatagramBatch.h"
#include "net/udp/Packet.h"
#include "net/udp/ThrottledWarning.h"

namespace qor::net {

// Turns the datagrams a socket thread receives into packets. A datagram whose connect identity,
// message, fragment or acknowledged index block is cut short by its end is no packet
// (PacketInvalid), rather than a block zero-filled to its declared length: no sound peer sends
// one, and a 7-byte datagram would otherwise become a 64 KiB message. Such drops are logged, at
// most once a minute per address and a few times a minute in all.
class DatagramDecoder {
public:
    DatagramDecoder(Logger& log, TimeSource& source);

    Packet decode(const DatagramBatch::Datagram& datagram);

private:
    ThrottledWarning cutShortWarnings;
};

}  // namespace qor::net
