/*
 * Turns 64-bit values into variable-length bytes on a stream and back; both directions go byte by
 * byte through helpers that keep their progress in the caller's value.
 */
#include "foundation/NetTypes.h"

namespace nt::priv {

uint32_t maxVIntLength = 10;

uint64_t mapSigned(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    // The low bit carries the sign: -1 maps to 1, 1 to 2, -2 to 3.
    return value >= 0 ? bits << 1 : ~(bits << 1);
}

int64_t unmapSigned(uint64_t value) {
    const uint64_t magnitude = value >> 1;
    return static_cast<int64_t>((value & 1) ? ~magnitude : magnitude);
}

uint32_t getVLength(uint64_t value) {
    uint32_t length = 1;
    while (value >>= 7) ++length;
    return length;
}

uint8_t nextVByte(uint64_t& value) {
    // 300 goes out as 0xAC, then 0x02.
    const auto byte = static_cast<uint8_t>((value & 0x7F) | (value >= 128 ? 0x80 : 0));
    value >>= 7;
    return byte;
}

bool attachVByte(uint64_t& value, uint8_t byte, uint32_t index) {
    const uint32_t shift = 7 * index;
    // The tenth byte shifts by 63, so only its lowest bit fits; a shift of 64 or more would be
    // undefined.
    if (shift < 64) value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    return (byte & 0x80) != 0;
}

void appendVInt(DataStream& stream, uint64_t value) {
    uint8_t bytes[10];
    uint32_t count = 0;
    do {
        bytes[count++] = nextVByte(value);
    } while (value != 0);
    stream.addData(bytes, count);
}

uint64_t extractVInt(DataStream& stream) {
    uint64_t value = 0;
    for (uint32_t index = 0; index < maxVIntLength; ++index) {
        unsigned char byte = 0;
        stream >> byte;
        if (!attachVByte(value, byte, index)) break;
    }
    return value;
}

}  // namespace nt::priv
