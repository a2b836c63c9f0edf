// What the zone enemy recipes share: the room walk, the recipe rows and the loop that reads
// them, and the extra-enemy loop.
//
// A row runs its test draw first, then, for each place of the branch taken, the cell search,
// any level draw of the maker, and the maker's New. A place whose cell search finds nothing
// ends the room unless it is marked kSkip, which skips only that object.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "levellib/map/Level.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/EnemyMakers.h"
#include "levellib/population/EnemyUpgrade.h"

namespace ossar {

enum class RowTest : uint8_t {
    Always,
    DrawIsZero,     // R(0, range) = 0
    DrawIsNotZero,  // R(0, range) != 0
    ExitRoom,       // the room holds the floor's exit (no draw)
    FloorFiveOrMore,
};

enum class CellSearch : uint8_t {
    None,              // the end of a branch's places, or a kind that places nothing
    Free,              // P: a free cell, liquid allowed
    FreeAwayFromWall,  // P-: the same with no wall among the eight neighbours
    FreeTar,           // a free tar tile of the room
    Found,             // the extra-enemy loop's cell
};

// The short names the recipe tables use.
namespace recipe {
constexpr CellSearch P = CellSearch::Free;
constexpr CellSearch PNoWall = CellSearch::FreeAwayFromWall;
constexpr CellSearch Found = CellSearch::Found;
constexpr CellSearch Tar = CellSearch::FreeTar;
}  // namespace recipe

constexpr uint8_t kSkip = 0x1;              // a null cell skips this object only
constexpr uint8_t kOnlyWithRunFlag4 = 0x2;  // placed only when the run flags hold 0x4

struct Place {
    CellSearch cell = CellSearch::None;
    Maker make = nullptr;
    uint8_t flags = 0;
};

// The kind draw of the extra-enemy loop: R(0, count - 1) picks the place.
struct KindDraw {
    std::array<Place, 5> kinds{};
    int32_t count = 0;
};

struct RecipeRow;

struct Branch {
    std::array<Place, 4> places{};
    // A second test made before the places.
    const RecipeRow* then = nullptr;
    // The extra-enemy loop with 499 enemies.
    const KindDraw* loop = nullptr;
    bool roomDone = false;
};

struct RecipeRow {
    RowTest test = RowTest::Always;
    int32_t range = 0;
    Branch pass{};
    Branch fail{};
};

// The floor recipes of a zone: floor 1, floor 2, and every other floor.
struct FloorRecipes {
    std::span<const RecipeRow> floor1;
    std::span<const RecipeRow> floor2;
    std::span<const RecipeRow> later;
};

// Helpers that keep the tables short.
constexpr Place At(CellSearch cell, Maker make, uint8_t flags = 0) { return Place{cell, make, flags}; }
constexpr Branch Put(Place a, Place b = {}, Place c = {}, Place d = {}) { return Branch{{a, b, c, d}}; }
constexpr Branch PutThenDone(Place a) { return Branch{{a}, nullptr, nullptr, true}; }
constexpr Branch Then(const RecipeRow& row) { return Branch{{}, &row}; }
constexpr Branch Loop499(const KindDraw& kinds) { return Branch{{}, nullptr, &kinds}; }
constexpr Branch kRoomDone{{}, nullptr, nullptr, true};

// Runs the rows in order; false when a step ended the room.
bool RunRecipe(const RoomData& room, std::span<const RecipeRow> rows);
// The rows of the current floor number.
std::span<const RecipeRow> RecipeForFloor(const FloorRecipes& recipes);

// The cell of a search over the room data, or null.
Ref<Point> SearchCell(const RoomData& room, CellSearch cell);
// Searches the place's cell and makes its enemy; false when the room ends on a null cell.
bool PlaceIn(const RoomData& room, const Place& place);

// The opening of zones 2 and 3: one object on a free dry cell, and a second one when R(0, 10)
// gives 0; false when a search found no cell, which ends the room.
bool PlaceOneOrTwoOnDryCells(const RoomData& room, Maker make);

// n extra enemies in at most 499 tries: each try searches P; a found cell uses up one enemy
// and draws its kind.
void PlaceExtraEnemies(const RoomData& room, int32_t n, const KindDraw& kinds);

// Rooms the walk leaves out: shops and secret rooms, and the start room when asked.
bool IsWalkedRoom(const RoomData& room, bool skipStartRoom);

// The rooms of the list in order, each walked room handed to the recipe.
template <class Recipe>
void WalkRooms(bool skipStartRoom, Recipe&& recipe) {
    const std::vector<Ref<RoomData>> rooms = levelState().rooms;
    for (const Ref<RoomData>& room : rooms)
        if (room && IsWalkedRoom(*room, skipStartRoom)) recipe(*room);
}

// A room object over the room data's rectangle.
RectRoom RoomOver(const RoomData& room);
// The exit room's extra minibosses and shopkeeper ghost, when the room holds the exit.
void PlaceExitRoomEnemies(const RoomData& room);

struct UpgradePass {
    int32_t divisor;
    TypeIdRange ids;
    std::span<const UpgradeRow> table;
};
// After the rooms of zones 1 to 3: run flag 0x4 asks for its pass, else run flag 0x2000 for its
// own; either is followed by two wall-spider tries.
void UpgradeByRunFlags(const UpgradePass& runFlag4, const UpgradePass& runFlag2000);

}  // namespace ossar
