#include "levellib/population/StoneWalls.h"

#include <algorithm>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
// A plain dirt wall: an ordinary wall that is not a border, door, shop or metal-door wall, not
// yet hardened and not cracked.
bool isCandidate(const Tile& tile) {
    return tile.IsOrdinaryWall(true, false, false) && tile.digResistance <= 1 && !tile.cracked;
}

void collectCandidates(std::vector<Point>& cells) {
    cells.clear();
    // A read-only walk: FindFirst with a test that never holds visits every tile without holding it.
    levelState().tileMap.FindFirst([&cells](const Tile& tile) {
        if (isCandidate(tile)) cells.emplace_back(tile.x, tile.y);
        return false;
    });
}

// trunc(n x f), the product taken in double.
int32_t countFor(size_t n, float fraction) {
    return static_cast<int32_t>(static_cast<double>(n) * static_cast<double>(fraction));
}

template <class Convert>
void convertWalls(float fraction, Convert&& convert) {
    // Kept between calls for its storage: every floor lists about as many walls.
    auto& cells = ThreadStorage::Kept<std::vector<Point>, struct ConvertedWalls>();
    collectCandidates(cells);
    const int32_t count = countFor(cells.size(), fraction);
    if (count <= 0) return;
    const int32_t rounds = std::min(count, kMaxWallConversions);
    for (int32_t round = 0; round < rounds; ++round) {
        const int32_t i = RandomIntInRange(0, static_cast<int32_t>(cells.size()) - 1);
        const Point cell = cells[static_cast<size_t>(i)];
        if (Tile* tile = Level::GetTileAt(cell.x, cell.y)) convert(*tile);
        cells.erase(cells.begin() + i);
    }
    if (count >= kMaxWallConversions) {
        constexpr std::u16string_view line =
            u"****************** ADDSTONE: Unable to place the desired amount of stone! ******************";
        (void)line;
    }
}
}  // namespace

// The all-zones fractions of floors 2 and 3 are the floats just below 0.27 and 0.33
// (0.2699999809 and 0.3299999833), not the nearest ones: floors depend on these values.
constexpr float kAllZonesFloor2 = 0x1.147ae0p-2f;
constexpr float kAllZonesOtherFloors = 0x1.51eb84p-2f;

float StoneWallFraction() {
    const RunState& run = runState();
    const bool allZones = run.allZonesMode;
    switch (run.currentLevel) {
        case 1:
            return allZones ? 0.21f : 0.08f;
        case 2:
            return allZones ? kAllZonesFloor2 : 0.14f;
        default:
            return allZones ? kAllZonesOtherFloors : 0.2f;
    }
}

float HarderStoneWallFraction() {
    const RunState& run = runState();
    float fraction = 0.0f;
    switch (run.currentLevel) {
        case 2:
            fraction = 0.02f;
            break;
        case 3:
            fraction = 0.03f;
            break;
        case 4:
            fraction = 0.04f;
            break;
        default:
            if (run.currentDepth <= 4) return 0.01f;
            fraction = std::min(static_cast<float>(run.currentLevel * 0.01), 0.1f);
            break;
    }
    return run.currentZone == 4 ? std::min(fraction, 0.01f) : fraction;
}

void AddStoneWalls() {
    constexpr std::u16string_view line = u"Adding stone";
    (void)line;
    convertWalls(StoneWallFraction(), [](Tile& tile) { tile.SetStoneWallImage(); });
}

void AddHarderStoneWalls() {
    constexpr std::u16string_view line = u"Adding harder stone";
    (void)line;
    convertWalls(HarderStoneWallFraction(), [](Tile& tile) { tile.SetCatacombWallImage(); });
}

}  // namespace ossar
