#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fixed-size objects in one contiguous byte array, plus a parallel array of text slots.
class BinaryStorage {
public:
    BinaryStorage() = default;
    // An object byte count of 0 becomes 1.
    BinaryStorage(uint32_t objectByteCount, uint32_t stringsPerObject);

    uint32_t getObjectByteCount() const { return objectByteCount; }
    uint32_t getStringsPerObject() const { return stringsPerObject; }
    uint32_t getCapacity() const { return capacity; }

    // The first byte of object 0, or null when empty; valid until the capacity changes.
    uint8_t* getDataPointer() { return data.empty() ? nullptr : data.data(); }
    const uint8_t* getDataPointer() const { return data.empty() ? nullptr : data.data(); }
    uint8_t* getObjectPointer(uint32_t index) { return data.data() + std::size_t{index} * objectByteCount; }
    const uint8_t* getObjectPointer(uint32_t index) const {
        return data.data() + std::size_t{index} * objectByteCount;
    }
    std::string& getString(uint32_t index, uint32_t slot) {
        return strings[std::size_t{index} * stringsPerObject + slot];
    }
    const std::string& getString(uint32_t index, uint32_t slot) const {
        return strings[std::size_t{index} * stringsPerObject + slot];
    }

    // Exactly n objects: new bytes are 0 and new texts empty; objects beyond n are dropped.
    void setCapacity(uint32_t n);
    void shrinkToFit() noexcept;
    // Zeroes every data byte; texts stay.
    void zero();

    // Copies count objects of source from sourceIndex over this storage's objects from
    // destinationIndex. Raises Error, copying nothing, on any mismatch or bad range.
    void copyFrom(const BinaryStorage& source, uint32_t sourceIndex, uint32_t destinationIndex,
                  uint32_t count);

private:
    uint32_t objectByteCount = 1;
    uint32_t stringsPerObject = 0;
    uint32_t capacity = 0;
    std::vector<uint8_t> data;
    std::vector<std::string> strings;
};
