// The cells of the tile map's tiles that pass a test, in map order (ascending x, then y).
#pragma once

#include <functional>
#include <vector>

#include "levellib/runtime/Point.h"

namespace ossar {

class Tile;

std::vector<Point> CollectWallCells(const std::function<bool(const Tile&)>& test);

}  // namespace ossar
