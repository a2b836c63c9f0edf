#include "levellib/map/BlobRoom.h"

#include <algorithm>

#include "levellib/tiles/Tile.h"

namespace ossar {

template <class Map>
void BlobRoom::remap(Map&& map) {
    Cells moved;
    for (const auto& [x, y] : cells) moved.insert(map(x, y));
    cells = std::move(moved);
}

void BlobRoom::AddRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t i = x; i <= x + w; ++i)
        for (int32_t j = y; j <= y + h; ++j) cells.insert({i, j});
}

void BlobRoom::MirrorX(int32_t a) {
    remap([a](int32_t x, int32_t y) { return std::make_pair(2 * a - x, y); });
}

void BlobRoom::RotateAbout(const Point& p) {
    remap([&p](int32_t x, int32_t y) { return std::make_pair(p.x + (y - p.y), p.y - (x - p.x)); });
}

void BlobRoom::Translate(const Point& p) {
    remap([&p](int32_t x, int32_t y) { return std::make_pair(x + p.x, y + p.y); });
}

std::vector<TileData> BlobRoom::ToTilePlan() const {
    std::vector<TileData> plan;
    for (const auto& [x, y] : cells) plan.push_back({x, y, IsWall(x, y) ? kTileDirtWall : kTileFloor});
    return plan;
}

bool BlobRoom::IsWall(int32_t x, int32_t y) const {
    if (IsOutside(x, y)) return false;
    // The three cells of a column follow one another in the set: one search per column.
    for (int32_t i = x - 1; i <= x + 1; ++i) {
        auto cell = cells.lower_bound({i, y - 1});
        for (int32_t j = y - 1; j <= y + 1; ++j, ++cell)
            if (cell == cells.end() || *cell != std::make_pair(i, j)) return true;
    }
    return false;
}

Ref<Rect> BlobRoom::GetBounds() const {
    int32_t minX = 999999999, minY = 999999999, maxX = -999999999, maxY = -999999999;
    for (const auto& [x, y] : cells) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    return New<Rect>(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace ossar
