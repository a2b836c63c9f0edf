#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/Logger.h"
#include "scriptdata/VisionBinding.h"

namespace qorc::vision {

// Bits of a VisMap cell; bits 0-23 hold the light, a signed 24-bit value.
constexpr std::uint32_t lightBits = 0x00FFFFFFu;
constexpr std::uint32_t visibleBit = 1u << 24;
constexpr std::uint32_t revealedBit = 1u << 25;
constexpr std::uint32_t opaqueBit = 1u << 26;
constexpr std::uint32_t rayTargetBit = 1u << 27;
constexpr std::uint32_t shadowBit = 1u << 28;
constexpr std::uint32_t litFloorBit = 1u << 29;
constexpr std::uint32_t perspectiveBit = 1u << 30;

inline std::int32_t lightOf(std::uint32_t cell) { return static_cast<std::int32_t>(cell << 8) >> 8; }

// The low 24 bits become (cell + amount) modulo 2^24; the flags keep their values.
inline std::uint32_t addLight(std::uint32_t cell, std::int64_t amount) {
    return (cell & ~lightBits) | ((cell + static_cast<std::uint32_t>(amount)) & lightBits);
}

// A view of a tile grid in a script array: its size, its clipping rectangle (both maxima
// inclusive) and its bytes. A view with null data is invalid. Cells are read and written with
// memcpy, as the bytes belong to a script array.
template <typename Cell>
struct AbstractVisMapWrapper {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t clipMinX = 0;
    std::int32_t clipMinY = 0;
    std::int32_t clipMaxX = 0;
    std::int32_t clipMaxY = 0;
    std::uint8_t* data = nullptr;

    bool isValid() const { return data != nullptr; }
    bool inClip(std::int64_t x, std::int64_t y) const {
        return x >= clipMinX && x <= clipMaxX && y >= clipMinY && y <= clipMaxY;
    }
    bool sameSize(std::int32_t otherWidth, std::int32_t otherHeight) const {
        return width == otherWidth && height == otherHeight;
    }
    Cell get(std::int64_t x, std::int64_t y) const {
        Cell cell;
        std::memcpy(&cell, address(x, y), sizeof(Cell));
        return cell;
    }
    // The first byte of row y.
    std::uint8_t* rowPointer(std::int64_t y) const { return address(0, y); }
    void set(std::int64_t x, std::int64_t y, Cell cell) const {
        std::memcpy(address(x, y), &cell, sizeof(Cell));
    }

    // Calls change(x, y) for every tile of the clipping rectangle, row by row.
    // The bounds are copied first: byte stores into the grid could alias this view's fields.
    template <typename Change>
    void forEachInClip(Change change) const {
        const std::int32_t minX = clipMinX, maxX = clipMaxX, minY = clipMinY, maxY = clipMaxY;
        for (std::int32_t y = minY; y <= maxY; ++y)
            for (std::int32_t x = minX; x <= maxX; ++x) change(x, y);
    }

private:
    std::uint8_t* address(std::int64_t x, std::int64_t y) const {
        return data +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   sizeof(Cell);
    }
};

using VisMap = AbstractVisMapWrapper<std::uint32_t>;
using LightMap = AbstractVisMapWrapper<std::uint8_t>;

// The "VisionAccelerator" logger, kept until the program ends.
Logger& logger();

// The view a descriptor names; the empty view (logged at error level) when the context or the
// array cannot be found, the size or clipping rectangle is invalid, or the array's length is not
// width x height cells. A null descriptor or a width or height of 0 gives the empty view silently.
template <typename Cell>
AbstractVisMapWrapper<Cell> getWrapperGeneric(const qorC_accel_vision_map_t* descriptor);

extern template VisMap getWrapperGeneric<std::uint32_t>(const qorC_accel_vision_map_t*);
extern template LightMap getWrapperGeneric<std::uint8_t>(const qorC_accel_vision_map_t*);

}  // namespace qorc::vision
