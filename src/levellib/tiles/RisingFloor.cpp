// The rising-floor step of the game controller: floors that rise into walls behind the players.
#include <vector>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
constexpr int32_t kRisenTileset = 6;

bool isFree(const Tile& tile) {
    return !Level::IsSolidEntityAt(tile.x, tile.y, false) && GetPlayersAt(tile.x, tile.y).empty();
}

// A tile arms on the update that finds a player on it and is collected on a later one: stepped on
// at update 1, still occupied at 2, left at 3, it is collected at 3. Candidates are gathered
// before any cell changes because a tile's death takes it out of these lists.
std::vector<Ref<Tile>> armedRisingFloors() {
    std::vector<Ref<Tile>> collected;
    for (const Ref<Tile>& tile : levelState().risingFloors.ToArray()) {
        if (!tile->riseArmed) {
            tile->riseArmed = !GetPlayersAt(tile->x, tile->y).empty();
        } else if (isFree(*tile)) {
            collected.push_back(tile);
        }
    }
    return collected;
}

// A countdown of 2 takes two updates to reach 0 and the third collects the tile. If the cell is
// occupied then, the count stays at 0 and the cell is tested again on each update.
std::vector<Ref<Tile>> runOutRecededFloors() {
    std::vector<Ref<Tile>> collected;
    for (const Ref<Tile>& tile : levelState().recededFloors.ToArray()) {
        if (tile->riseCountdown > 0) {
            --tile->riseCountdown;
        } else if (isFree(*tile)) {
            collected.push_back(tile);
        }
    }
    return collected;
}
}  // namespace

void Level::UpdateRisingFloor() {
    // Each rise would sound "floorRise" in the front end.
    for (const Ref<Tile>& tile : armedRisingFloors())
        SetTileAt(tile->x, tile->y, kTileStoneWall, kRisenTileset);
    for (const Ref<Tile>& tile : runOutRecededFloors()) {
        const int32_t x = tile->x;
        const int32_t y = tile->y;
        SetTileAt(x, y, kTileDirtWall, kRisenTileset);
        // A coin stays in the walled cell, while an item without the flag dies.
        if (const Ref<Item> item = Item::GetItemAt(x, y, nullptr); item && !item->HasFlag(u"isCoin"))
            item->Die();
    }
}

}  // namespace ossar
