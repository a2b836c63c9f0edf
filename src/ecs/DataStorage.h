#pragma once

#include <cstdint>
#include <vector>

#include "ecs/BinaryStorage.h"

namespace ecs {

// A binary storage that knows where each field (by field ID) sits in an object: a bit position
// for Bool, a byte offset for numbers, a text slot for String, or a slot number of the owner.
class DataStorage : public BinaryStorage {
public:
    DataStorage() = default;
    DataStorage(std::vector<int32_t> fieldOffsets, uint32_t objectByteCount, uint32_t stringsPerObject);

    // The recorded position, or -1.
    int32_t resolveField(uint32_t fieldID) const {
        return fieldID < fieldOffsets.size() ? fieldOffsets[fieldID] : -1;
    }
    // Copies one object within this storage.
    void copy(uint32_t sourceIndex, uint32_t destinationIndex) {
        copyFrom(*this, sourceIndex, destinationIndex, 1);
    }

private:
    std::vector<int32_t> fieldOffsets;
};

}  // namespace ecs
