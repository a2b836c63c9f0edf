// One planned tile: its cell and type.
#pragma once

#include <cstdint>

namespace ossar {

struct TileData {
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
    bool operator==(const TileData&) const = default;
};

}  // namespace ossar
