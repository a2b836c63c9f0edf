/*
 * Builds an object layout by marking used bits in an occupancy map. Each added field reserves its
 * place there, or a text slot, and has the position recorded under its ID; the finished map then
 * gives the row size.
 */
#include "ecs/DataStorageGenerator.h"

#include "foundation/Error.h"

namespace ecs {

namespace {
uint32_t bitSize(data::Type type) {
    switch (type) {
        case data::Type::Bool:
            return 1;
        case data::Type::Int8:
            return 8;
        case data::Type::Int16:
            return 16;
        case data::Type::Int32:
            return 32;
        case data::Type::Int64:
        case data::Type::Float:
            return 64;
        default:
            return 0;
    }
}
}  // namespace

uint32_t DataStorageGenerator::reserveField(data::Type type) {
    if (type == data::Type::String) return stringCount++;
    // Types without a fixed bit size, such as RefList, end in an Error here.
    const uint32_t size = bitSize(type);
    if (size == 0) throw Error(std::string("Unsupported field type ") + data::getTypeInfo(type).name);
    const uint32_t start = reserveBits(size);
    return type == data::Type::Bool ? start : start / 8;
}

uint32_t DataStorageGenerator::reserveBits(uint32_t size) {
    uint32_t start = 0;
    // Steps by the field's own size, which keeps it aligned; bits past the map's end count as
    // free. After a Bool at bit 0, an Int32 skips to bit 32 (byte 4), and the next Bool still gets
    // bit 1.
    for (;; start += size) {
        const std::size_t end = std::min<std::size_t>(occupancy.size(), std::size_t{start} + size);
        bool free = true;
        for (std::size_t bit = start; bit < end && free; ++bit) free = !occupancy[bit];
        if (free) break;
    }
    if (occupancy.size() < std::size_t{start} + size) occupancy.resize(std::size_t{start} + size, false);
    for (uint32_t bit = start; bit < start + size; ++bit) occupancy[bit] = true;
    return start;
}

uint32_t DataStorageGenerator::registerFieldOffset(uint32_t fieldID, uint32_t position) {
    // IDs skipped by the growth keep -1, which resolveField reports as having no position.
    if (fieldOffsets.size() <= fieldID) fieldOffsets.resize(std::size_t{fieldID} + 1, -1);
    fieldOffsets[fieldID] = static_cast<int32_t>(position);
    return position;
}

uint32_t DataStorageGenerator::addField(uint32_t fieldID, data::Type type) {
    registerFieldOffset(fieldID, reserveField(type));
    return fieldID;
}

DataStorage DataStorageGenerator::generateDataStorage() const {
    // Rounds up twice: an Int64 and a Bool use 65 bits, thus 9 bytes, padded to 16.
    const auto bytes = static_cast<uint32_t>((occupancy.size() + 7) / 8);
    const uint32_t rowBytes = (bytes + maxAlign - 1) / maxAlign * maxAlign;
    return DataStorage(fieldOffsets, rowBytes, stringCount);
}

}  // namespace ecs
