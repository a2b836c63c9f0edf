// The bytes of a default parameter record, for the layout of the build at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "levellib/api/OssarLevel.h"

namespace ossar::test {

inline std::vector<uint8_t> defaultRecordBytes() {
    using P = OssarLevel_GenerationParameters;
    std::vector<uint8_t> bytes(sizeof(P), 0);
    bytes[offsetof(P, zone)] = 1;
    bytes[offsetof(P, floor)] = 1;
    for (size_t base : {offsetof(P, startEnemies), offsetof(P, carriedEnemies)}) {
        for (size_t i = 0; i < 4; ++i) bytes[base + 2 * i + 1] = 0x80;  // -32768, little-endian
    }
    for (size_t i = 0; i < 16; ++i) bytes[offsetof(P, shrinesSeen) + i] = 0xFF;
    return bytes;
}

}  // namespace ossar::test
