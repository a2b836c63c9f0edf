/*
 * Sizes the minimap from the level's map bounds and reads its pixels back. Rebuild must run again
 * after the bounds change, since sizes and buffer are kept from the last call.
 */
#include "levellib/tiles/Minimap.h"

#include <algorithm>

#include "levellib/map/Level.h"

namespace ossar {

Minimap& Minimap::Rebuild() {
    cells.clear();
    const LevelState& state = levelState();
    const MapBounds& b = state.mapBounds;
    const bool empty = state.tileMap.IsEmpty() || b.maxX < b.minX || b.maxY < b.minY;
    // Both bounds are inclusive, so -2 to 5 gives 8 cells. Widening first keeps the subtraction
    // from overflowing.
    width = empty ? 0 : static_cast<int64_t>(b.maxX) - b.minX + 1;
    height = empty ? 0 : static_cast<int64_t>(b.maxY) - b.minY + 1;
    imageWidth = 2 * width;
    imageHeight = 2 * height;
    pixels.assign(static_cast<size_t>(std::min(imageWidth * imageHeight, kMaxPixels)), 0);
    sprite = Sprite::New(u"");
    sprite->SetDepth(10000.0f);
    for (Ref<Sprite>& marker : playerMarkers) marker = Sprite::New(u"level/minimap_player_pixel.png");
    return *this;
}

int32_t Minimap::PixelAt(int64_t px, int64_t py) const {
    if (px < 0 || py < 0 || px >= imageWidth || py >= imageHeight) return 0;
    // Rows lie one after another: in an image 100 wide, (3,2) is entry 203. Entries past the
    // capped buffer read as 0.
    const int64_t index = py * imageWidth + px;
    return index < static_cast<int64_t>(pixels.size()) ? pixels[static_cast<size_t>(index)] : 0;
}

}  // namespace ossar
