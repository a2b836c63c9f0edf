/*
 * Keeps the byte array and the text array in step, resizing both by object count and copying
 * object ranges between storages of equal layout. A copy checks everything before it writes, so a
 * rejected call changes nothing.
 */
#include "ecs/BinaryStorage.h"

#include <algorithm>
#include <cstring>

#include "foundation/Error.h"

namespace {
const std::string copyErrorPrefix = "Error copying binary object buffer data: ";

template <typename T>
void shrinkVector(std::vector<T>& vector) noexcept {
    try {
        vector.shrink_to_fit();
    } catch (...) {
        // Keeping the spare memory is harmless.
    }
}
}  // namespace

BinaryStorage::BinaryStorage(uint32_t objectByteCount, uint32_t stringsPerObject)
    : objectByteCount(objectByteCount == 0 ? 1 : objectByteCount), stringsPerObject(stringsPerObject) {}

// The capacity is set last: if growing either array throws, it still holds the old count, which
// both arrays cover.
void BinaryStorage::setCapacity(uint32_t n) {
    data.resize(std::size_t{n} * objectByteCount);
    strings.resize(std::size_t{n} * stringsPerObject);
    capacity = n;
}

void BinaryStorage::shrinkToFit() noexcept {
    shrinkVector(data);
    shrinkVector(strings);
}

void BinaryStorage::zero() { std::fill(data.begin(), data.end(), uint8_t{0}); }

void BinaryStorage::copyFrom(const BinaryStorage& source, uint32_t sourceIndex, uint32_t destinationIndex,
                             uint32_t count) {
    // Ends are computed in 64 bits, since index 4294967295 plus a count of 1 would wrap to 0 in 32
    // bits and pass the range checks.
    const uint64_t sourceEnd = uint64_t{sourceIndex} + count;
    const uint64_t destinationEnd = uint64_t{destinationIndex} + count;
    if (source.objectByteCount != objectByteCount)
        throw Error(copyErrorPrefix + "Object byte count mismatch");
    if (source.stringsPerObject != stringsPerObject)
        throw Error(copyErrorPrefix + "Object string count mismatch");
    if (sourceEnd > source.capacity) throw Error(copyErrorPrefix + "Source out of range");
    if (destinationEnd > capacity) throw Error(copyErrorPrefix + "Destination out of range");
    // memcpy requires separate ranges. The ends are exclusive, so copying [0;2] onto [2;4] within
    // one storage is allowed, while [0;2] onto [1;3] is refused.
    if (&source == this && sourceIndex < destinationEnd && destinationIndex < sourceEnd) {
        throw Error(copyErrorPrefix + "Source and destination range overlap [" + std::to_string(sourceIndex) +
                    ";" + std::to_string(sourceEnd) + "] [" + std::to_string(destinationIndex) + ";" +
                    std::to_string(destinationEnd) + "] ");
    }
    // An empty storage may have a null data pointer, which memcpy must not get even for zero
    // bytes.
    if (count == 0) return;
    std::memcpy(getObjectPointer(destinationIndex), source.getObjectPointer(sourceIndex),
                std::size_t{count} * objectByteCount);
    const std::size_t textCount = std::size_t{count} * stringsPerObject;
    const std::size_t sourceText = std::size_t{sourceIndex} * stringsPerObject;
    const std::size_t destinationText = std::size_t{destinationIndex} * stringsPerObject;
    for (std::size_t i = 0; i < textCount; ++i) strings[destinationText + i] = source.strings[sourceText + i];
}
