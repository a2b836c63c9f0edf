#pragma once

#include <cstdint>
#include <vector>

#include "ecs/DataStorage.h"
#include "ecs/DataTypes.h"

namespace ecs {

// Lays fields out first fit: bools in any free bit, numbers at multiples of their size.
class DataStorageGenerator {
public:
    static constexpr uint32_t maxAlign = 8;

    // A bit position for Bool, a byte offset for numbers, a text slot for String.
    uint32_t reserveField(data::Type type);
    uint32_t registerFieldOffset(uint32_t fieldID, uint32_t position);
    uint32_t addField(uint32_t fieldID, data::Type type);
    // Objects padded to a multiple of maxAlign bytes; capacity 0.
    DataStorage generateDataStorage() const;

private:
    uint32_t reserveBits(uint32_t size);

    std::vector<bool> occupancy;
    uint32_t stringCount = 0;
    std::vector<int32_t> fieldOffsets;
};

}  // namespace ecs
