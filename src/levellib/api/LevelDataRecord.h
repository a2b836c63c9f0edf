// The memory of one generated level: owners of every array and text, and the view into them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levellib/api/OssarLevel.h"
#include "levellib/game/RunState.h"

namespace ossar {

struct TileGridOwner {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<TileCellView> cells;
};

class LevelDataRecord {
public:
    // Every view field zero, except carriedEnemies (-32768 each) and shrinesSeen (0xFF each).
    LevelDataRecord();
    LevelDataRecord(const LevelDataRecord&) = delete;
    LevelDataRecord& operator=(const LevelDataRecord&) = delete;

    // Points the view at the owners (NULL for empty arrays); call once everything is filled.
    void publish();
    // The run's carry-over state after generation: item counts, carried enemies, bosses
    // fought, shrines seen and the alternative-shop flag.
    void copyRunState(const RunState& run);

    TileGridOwner mapGrid;
    TileGridOwner specialRoomGrid;
    std::vector<EnemyView> enemies;
    std::vector<ItemView> items;
    std::vector<std::string> itemNames;
    std::vector<TrapView> traps;
    std::vector<ShrineView> shrines;
    std::vector<ItemCountPair> itemCounts;
    std::vector<std::string> itemCountNames;
    LevelDataView view{};
};

// A ready level with nothing in it: what a request that could not run yields.
std::unique_ptr<LevelDataRecord> BuildEmptyLevelData();

// A run count cut to 8 bits, saturating at -128 and 127 instead of wrapping.
int8_t NarrowRunCount(int32_t count);

}  // namespace ossar
