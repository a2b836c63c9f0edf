/*
 * Turns the descriptor of a script-owned tile grid into a view of its bytes. The array is found
 * through its context ID and array number, then size, clipping rectangle and byte length are
 * checked in turn, and the first failure gives the empty view. The view's own cell accessors check
 * nothing, so these tests are what keeps accesses inside the clipping rectangle within the array.
 */
#include "scriptdata/VisionMap.h"

#include <exception>

#include "foundation/Error.h"
#include "scriptdata/ArrayContext.h"

namespace qorc::vision {

Logger& logger() {
    static Logger shared("VisionAccelerator");
    return shared;
}

namespace {

// Sums in 64 bits: in 32 bits a huge rectangle or grid would wrap and pass.
bool isClipValid(const qorC_accel_vision_map_t& d) {
    // With clipX 2147483647 and clipWidth 1 the sum is 2147483648, more than any 32-bit width, so
    // the rectangle is refused.
    return d.clipX >= 0 && d.clipY >= 0 && d.clipWidth > 0 && d.clipHeight > 0 &&
           std::int64_t{d.width} >= std::int64_t{d.clipX} + d.clipWidth &&
           std::int64_t{d.height} >= std::int64_t{d.clipY} + d.clipHeight;
}

}  // namespace

template <typename Cell>
AbstractVisMapWrapper<Cell> getWrapperGeneric(const qorC_accel_vision_map_t* descriptor) {
    if (descriptor == nullptr) return {};
    const qorC_accel_vision_map_t& d = *descriptor;
    ArrayContext::ArrayInfo info{};
    try {
        info = ArrayContext::getContextByID(d.context).getArrayInfo(d.array);
    } catch (const Error& e) {
        // The text alone: what() adds the stack trace.
        logger().error("Error retrieving VisMap data: {}", e.getErrorText());
        return {};
    } catch (const std::exception& e) {
        logger().error("Error retrieving VisMap data: {}", e.what());
        return {};
    }
    // Tested before the clipping rectangle, which an empty grid can never satisfy, so that an
    // empty grid is not logged as an error.
    if (d.width == 0 || d.height == 0) return {};
    // Negative sizes must be gone before the casts to unsigned below, which would turn -1 into a
    // huge number.
    if (d.width < 0 || d.height < 0) {
        logger().error("Invalid VisMap size ({}x{})", d.width, d.height);
        return {};
    }
    if (!isClipValid(d)) {
        logger().error("Invalid VisMap clipping rectangle ({}, {}; {}x{}) for VisMap size ({}x{})", d.clipX,
                       d.clipY, d.clipWidth, d.clipHeight, d.width, d.height);
        return {};
    }
    // Unsigned 64 bits hold the largest product: (2^31 - 1)^2 * 4 < 2^64.
    const std::uint64_t expected =
        static_cast<std::uint64_t>(d.width) * static_cast<std::uint64_t>(d.height) * sizeof(Cell);
    // The length is compared in bytes and must match exactly: a 10x5 grid needs 200 bytes as a
    // VisMap and 50 as a LightMap.
    if (expected != static_cast<std::uint64_t>(info.size) || info.data == nullptr) {
        logger().error(
            "VisMap size mismatch (size: {}x{}; expected array length: {}, actual array length: {})", d.width,
            d.height, expected, info.size);
        return {};
    }
    // The maxima are inclusive, hence the -1: clipX 2 with clipWidth 3 covers columns 2 to 4.
    return AbstractVisMapWrapper<Cell>{d.width,
                                       d.height,
                                       d.clipX,
                                       d.clipY,
                                       d.clipX + d.clipWidth - 1,
                                       d.clipY + d.clipHeight - 1,
                                       static_cast<std::uint8_t*>(info.data)};
}

// The template's body is visible only here, so a further cell type needs its own instantiation.
template VisMap getWrapperGeneric<std::uint32_t>(const qorC_accel_vision_map_t*);
template LightMap getWrapperGeneric<std::uint8_t>(const qorC_accel_vision_map_t*);

}  // namespace qorc::vision
