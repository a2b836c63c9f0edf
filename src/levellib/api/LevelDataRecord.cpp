/*
 * Fills a level record that is read through plain pointers and counts, while vectors own the
 * arrays and texts behind them. publish takes those pointers, so it has to follow the last change
 * to the vectors, including the item counts that copyRunState rebuilds. The rest of the run state
 * goes straight into fixed arrays of the view, with the same empty values that a request uses.
 */
#include "levellib/api/LevelDataRecord.h"

#include <algorithm>
#include <cstring>

#include "levellib/api/GenerationParameters.h"

namespace ossar {

namespace {
template <class T>
const T* dataOrNull(const std::vector<T>& values) {
    return values.empty() ? nullptr : values.data();
}

void publishGrid(const TileGridOwner& owner, TileGridView& grid) {
    grid.x = owner.x;
    grid.y = owner.y;
    grid.width = owner.width;
    grid.height = owner.height;
    grid.cells = dataOrNull(owner.cells);
}

template <size_t N>
void copySetBytes(const std::set<int32_t>& set, uint8_t (&bytes)[N]) {
    // The set is walked in ascending order and cut off after N values, so the largest are dropped.
    // A set of -56 and 3 gives the bytes 200 and 3.
    size_t i = 0;
    for (auto it = set.begin(); it != set.end() && i < N; ++it) bytes[i++] = static_cast<uint8_t>(*it);
}
}  // namespace

LevelDataRecord::LevelDataRecord() {
    for (auto& entry : view.carriedEnemies) entry = kEmptyEnemy;
    std::memset(view.shrinesSeen, kEmptyShrine, sizeof view.shrinesSeen);
}

void LevelDataRecord::publish() {
    publishGrid(mapGrid, view.mapGrid);
    publishGrid(specialRoomGrid, view.specialRoomGrid);
    // Names pair with items by index, so both lists must be filled in the same order; an item
    // without a name keeps the pointer it had.
    for (size_t i = 0; i < items.size() && i < itemNames.size(); ++i) items[i].name = itemNames[i].c_str();
    for (size_t i = 0; i < itemCounts.size() && i < itemCountNames.size(); ++i) {
        itemCounts[i].name = itemCountNames[i].c_str();
    }
    view.enemies = dataOrNull(enemies);
    view.numEnemies = static_cast<int32_t>(enemies.size());
    view.items = dataOrNull(items);
    view.numItems = static_cast<int32_t>(items.size());
    view.traps = dataOrNull(traps);
    view.numTraps = static_cast<int32_t>(traps.size());
    view.shrines = dataOrNull(shrines);
    view.numShrines = static_cast<int32_t>(shrines.size());
    view.itemCounts = dataOrNull(itemCounts);
    view.numItemCounts = static_cast<int32_t>(itemCounts.size());
}

void LevelDataRecord::copyRunState(const RunState& run) {
    itemCounts.clear();
    itemCountNames.clear();
    for (const auto& [name, count] : run.itemRunCounts) {
        itemCountNames.push_back(narrowLowBytes(name));
        // The name stays null for now, because itemCountNames may still reallocate as it grows;
        // publish sets it.
        ItemCountPair pair{};
        pair.count = NarrowRunCount(count);
        itemCounts.push_back(pair);
    }
    for (auto& entry : view.carriedEnemies) entry = kEmptyEnemy;
    // Entries past the fourth are left out, and unused places keep kEmptyEnemy, which a later
    // request skips.
    for (int32_t i = 0; i < run.carriedEnemies.Length() && i < 4; ++i) {
        view.carriedEnemies[i] = static_cast<int16_t>(run.carriedEnemies.Get(i));
    }
    std::memset(view.bossesFought, 0, sizeof view.bossesFought);
    copySetBytes(run.bossesFought, view.bossesFought);
    std::memset(view.shrinesSeen, kEmptyShrine, sizeof view.shrinesSeen);
    copySetBytes(run.shrinesSeen, view.shrinesSeen);
    view.altShopPlaced = run.altShopPlaced ? 1 : 0;
}

std::unique_ptr<LevelDataRecord> BuildEmptyLevelData() {
    auto record = std::make_unique<LevelDataRecord>();
    // With empty vectors this leaves null pointers and zero counts, so a reader's loops run zero
    // times.
    record->publish();
    return record;
}

// A count of 300 becomes 127, where a plain cast would give 44.
int8_t NarrowRunCount(int32_t count) { return static_cast<int8_t>(std::clamp<int32_t>(count, -128, 127)); }

}  // namespace ossar
