/*
 * Hands the object layout to the base storage and keeps the field positions itself.
 */
#include "ecs/DataStorage.h"

namespace ecs {

DataStorage::DataStorage(std::vector<int32_t> fieldOffsets, uint32_t objectByteCount,
                         uint32_t stringsPerObject)
    : BinaryStorage(objectByteCount, stringsPerObject), fieldOffsets(std::move(fieldOffsets)) {}

}  // namespace ecs
