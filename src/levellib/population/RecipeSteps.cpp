/*
 * Runs enemy recipes for one room at a time. A row's test picks its pass or fail branch, and a
 * branch runs its nested row, then the extra-enemy loop, then its places. A false result climbs
 * from placeAt through runBranch and runRow to RunRecipe, which then drops the room's remaining
 * rows. Tests, searches and kind choices share one stream of random draws, so reordering steps
 * changes what later ones get.
 */
#include "levellib/population/RecipeSteps.h"

#include "levellib/map/RectRoom.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/WallSpiders.h"

namespace ossar {

namespace {
constexpr int32_t kExtraEnemyTries = 499;
constexpr int32_t kTarTile = 8;

// True means that the room may go on, not that something was made: an empty place, one held back
// by its flag and a skipped null cell all give true.
bool placeAt(const RoomData& room, const Place& place, const Ref<Point>& found) {
    if (place.cell == CellSearch::None) return true;
    if ((place.flags & kOnlyWithRunFlag4) != 0 && (runState().runFlags & 0x4) == 0) return true;
    // A Found place needs a cell handed in. From a branch or PlaceIn that cell is null, which ends
    // the room unless the place is marked kSkip.
    const Ref<Point> cell = place.cell == CellSearch::Found ? found : SearchCell(room, place.cell);
    if (!cell) return (place.flags & kSkip) != 0;
    place.make(cell->x, cell->y);
    return true;
}

bool testPasses(const RecipeRow& row) {
    switch (row.test) {
        case RowTest::Always:
            return true;
        case RowTest::DrawIsZero:
            // Both ends of the range can come up, so a range of 10 passes on one of eleven values.
            return RandomIntInRange(0, row.range) == 0;
        case RowTest::DrawIsNotZero:
            return RandomIntInRange(0, row.range) != 0;
        case RowTest::ExitRoom:
            return false;  // decided by the caller, which knows the room
        case RowTest::FloorFiveOrMore:
            return runState().currentLevel >= 5;
    }
    return false;
}

bool runRow(const RoomData& room, const RecipeRow& row);

bool runBranch(const RoomData& room, const Branch& branch) {
    if (branch.then && !runRow(room, *branch.then)) return false;
    // The count equals the try limit, so the tries end the loop: if 100 of the 499 searches fail,
    // 399 kinds are drawn.
    if (branch.loop) PlaceExtraEnemies(room, kExtraEnemyTries, *branch.loop);
    for (const Place& place : branch.places)
        if (!placeAt(room, place, nullptr)) return false;
    // roomDone gives false even though the places succeeded; callers treat it just like a failed
    // search.
    return !branch.roomDone;
}

bool runRow(const RoomData& room, const RecipeRow& row) {
    const bool passes = row.test == RowTest::ExitRoom ? room.exitRoom : testPasses(row);
    return runBranch(room, passes ? row.pass : row.fail);
}
}  // namespace

Ref<Point> SearchCell(const RoomData& room, CellSearch cell) {
    switch (cell) {
        case CellSearch::Free:
            return GetFreePointInRoomDataAllowLiquid(room, true);
        case CellSearch::FreeAwayFromWall:
            return GetFreePointInRoomDataAllowLiquid(room, false);
        case CellSearch::FreeTar:
            return Level::GetRandomRoomPointOfTileType(RoomOver(room), kTarTile, true);
        case CellSearch::None:
        case CellSearch::Found:
            break;
    }
    return nullptr;
}

bool PlaceIn(const RoomData& room, const Place& place) { return placeAt(room, place, nullptr); }

bool RunRecipe(const RoomData& room, std::span<const RecipeRow> rows) {
    for (const RecipeRow& row : rows)
        if (!runRow(room, row)) return false;
    return true;
}

std::span<const RecipeRow> RecipeForFloor(const FloorRecipes& recipes) {
    switch (runState().currentLevel) {
        case 1:
            return recipes.floor1;
        case 2:
            return recipes.floor2;
        default:
            return recipes.later;
    }
}

bool PlaceOneOrTwoOnDryCells(const RoomData& room, Maker make) {
    const auto placeOne = [&] {
        const Ref<Point> cell = GetFreePointInRoomData(room, false);
        if (cell) make(cell->x, cell->y);
        return cell != nullptr;
    };
    if (!placeOne()) return false;
    // If the second search fails the result is false, although the first object stays on the
    // floor.
    return RandomIntInRange(0, 10) != 0 || placeOne();
}

void PlaceExtraEnemies(const RoomData& room, int32_t n, const KindDraw& kinds) {
    for (int32_t tries = 0; n > 0 && tries < kExtraEnemyTries; ++tries) {
        const Ref<Point> cell = SearchCell(room, CellSearch::Free);
        if (!cell) continue;
        --n;
        // count has to lie between 1 and 5, the size of the array, for the index to be valid.
        const int32_t k = RandomIntInRange(0, kinds.count - 1);
        // The result is dropped on purpose of the loop: a kind that places nothing still uses up
        // one enemy, and no kind can end the room from here.
        placeAt(room, kinds.kinds[static_cast<size_t>(k)], cell);
    }
}

bool IsWalkedRoom(const RoomData& room, bool skipStartRoom) {
    switch (room.kind) {
        case 3:
        case 5:
        case 7:
            return false;
        case 4:
            return !skipStartRoom;
        default:
            return true;
    }
}

RectRoom RoomOver(const RoomData& room) { return RectRoom(Rect(room.x, room.y, room.w, room.h)); }

void PlaceExitRoomEnemies(const RoomData& room) {
    if (room.exitRoom) PlaceExitRoomMinibossesAndGhost(RoomOver(room));
}

void UpgradeByRunFlags(const UpgradePass& runFlag4, const UpgradePass& runFlag2000) {
    const int32_t flags = runState().runFlags;
    // Run flag 0x4 wins when both are set: flags of 0x2004 run the first pass alone. With neither
    // set, the wall spiders are left out as well.
    const UpgradePass* pass = (flags & 0x4) != 0 ? &runFlag4 : (flags & 0x2000) != 0 ? &runFlag2000 : nullptr;
    if (!pass) return;
    UpgradeEnemies(pass->divisor, pass->ids, pass->table);
    PlaceWallSpiders(2);
}

}  // namespace ossar
