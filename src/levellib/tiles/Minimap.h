// The minimap: a pixel buffer of two by two pixels per map cell, with its image and markers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/game/Sprite.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Minimap {
public:
    // The pixel buffer keeps at most this many entries, whatever the image size.
    static constexpr int64_t kMaxPixels = 10000;

    // Sizes the minimap to the map bounds (empty for a map without tiles) and clears it.
    Minimap& Rebuild();
    // The pixel at (px, py) of the image; 0 where the buffer holds no entry.
    int32_t PixelAt(int64_t px, int64_t py) const;

    std::vector<Point> cells;
    int64_t width = 0;
    int64_t height = 0;
    int64_t imageWidth = 0;
    int64_t imageHeight = 0;
    std::vector<int32_t> pixels;
    Ref<Sprite> sprite;
    std::array<Ref<Sprite>, 2> playerMarkers{};
};

}  // namespace ossar
