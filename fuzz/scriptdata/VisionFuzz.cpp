// Reads the input as calls of the vision functions: a function number, then descriptors made
// of any 32-bit values and the other arguments. The arrays are small and exactly sized, so a
// descriptor that slips through the checks makes the sanitizers report the stray access.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/Logger.h"
#include "scriptdata/ArrayContext.h"
#include "scriptdata/VisionBinding.h"

namespace {

// The context is the process's first, so descriptors naming context 0 find these arrays.
struct Arrays {
    Arrays() {
        Logger("VisionAccelerator").getSpdLogger()->set_level(spdlog::level::off);
        Logger("ArrayContext").getSpdLogger()->set_level(spdlog::level::off);
        for (int size : {64, 16, 60, 15, 4, 1, 0, 256}) context.newArray(size);
    }
    qorc::ArrayContext context;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool empty() const { return offset >= size; }
    template <typename T>
    T take() {
        T value{};
        const std::size_t count = std::min(sizeof(T), size - std::min(size, offset));
        if (count > 0) std::memcpy(&value, data + offset, count);
        offset += sizeof(T);
        return value;
    }
    // A null descriptor stands for a zero marker byte.
    const qorC_accel_vision_map_t* map(qorC_accel_vision_map_t& storage) {
        if (take<std::uint8_t>() == 0) return nullptr;
        storage = take<qorC_accel_vision_map_t>();
        return &storage;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;
};

// The arguments after the maps, read in one piece so their order is fixed.
struct Arguments {
    std::uint32_t mask;
    std::int32_t x, y, r0, r1, intensity;
    float factor;
};

void callOne(Input& in) {
    const int function = in.take<std::uint8_t>() % 12;
    qorC_accel_vision_map_t storage[3];
    const qorC_accel_vision_map_t* maps[3];
    for (int i = 0; i < 3; ++i) maps[i] = in.map(storage[i]);
    const auto [a, b, c] = maps;
    const Arguments g = in.take<Arguments>();
    switch (function) {
        case 0:
            qorC_accel_vision_fovClear(a, g.mask);
            break;
        case 1:
            qorC_accel_vision_fovAddCircle(a, g.mask, g.x, g.y, g.r1);
            break;
        case 2:
            qorC_accel_vision_fovAddRaycast(a, b, g.mask, g.x, g.y);
            break;
        case 3:
            qorC_accel_vision_fovReveal(a, b, c);
            break;
        case 4:
            qorC_accel_vision_fovUpdateVisMapFlags(a, b, c, g.mask);
            break;
        case 5:
            qorC_accel_vision_shadowClear(a);
            break;
        case 6:
            qorC_accel_vision_shadowAddCircle(a, g.x, g.y, g.r1);
            break;
        case 7:
            qorC_accel_vision_perspectiveClear(a);
            break;
        case 8:
            qorC_accel_vision_perspectiveFill(a);
            break;
        case 9:
            qorC_accel_vision_perspectiveAddCircle(a, g.x, g.y, g.r1);
            break;
        case 10:
            qorC_accel_vision_lightApplyRadial(a, g.x, g.y, g.r0, g.r1, g.intensity);
            break;
        default:
            qorC_accel_vision_updateLightMap(a, b, g.factor);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Arrays arrays;
    Input in(data, size);
    for (int calls = 0; calls < 16 && !in.empty(); ++calls) callOne(in);
    return 0;
}
