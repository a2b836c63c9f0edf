// Three integers recorded for a tile.
#pragma once

#include <cstdint>

namespace ossar {

struct TileData {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

}  // namespace ossar
