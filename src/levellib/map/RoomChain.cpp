/*
 * Grows a chain of rooms under a shared attempt budget, and holds separate passes that wall in the
 * floor, swap one trap and hang torches. BuildRoomChain begins with the first room and attaches
 * each further room to an earlier one through the given placer; the parents drawn for rooms 5 to 7
 * settle which room gets the exit. Those steps pass their state on in the caller's RoomChain and
 * PlacementBudget. The other passes work on the level state alone.
 */
#include "levellib/map/RoomChain.h"

#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/LitCells.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/ZoneOneBuilder.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/tiles/SlowDownTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
void note(const String& text) { (void)text; }

struct ChainBuild {
    PlacementBudget& budget;
    RoomChain& c;
    RoomDataPlacer place;
    const String& prefix;

    void announce(int32_t room) const { note(prefix + u"Trying to place room " + fromInt(room)); }

    // Attaches a room to the parent, every attempt taking one unit; null when the budget ran out.
    Ref<RoomData> attachCounted(const Ref<RoomData>& parent) const {
        // A parent that refuses every attempt spends the rest of the budget at once.
        if (SkipRefusedAttachments(place, parent.get(), budget.Rest())) {
            budget.TakeRest();
            return nullptr;
        }
        for (;;) {
            Ref<RoomData> room = place(parent.get());
            // The unit is taken after the attempt, so a room placed with the last unit still
            // counts, and the next step finds the budget empty.
            const bool spent = budget.Take();
            if (room) return room;
            if (spent) return nullptr;
        }
    }

    // Draws the parent anew for each attempt: R4 in 50 of 51 cases, otherwise R3 or R1 at equal
    // odds. On R4 the chain grows and the exit moves to R5; elsewhere R5 is a side branch and R4
    // stays the end.
    bool room5() const {
        announce(5);
        if (budget.Empty()) return false;
        for (;;) {
            Ref<RoomData> parent = c.r4;
            if (RandomIntInRange(0, 50) == 0) parent = RandomIntInRange(0, 1) == 0 ? c.r3 : c.r1;
            Ref<RoomData> room = place(parent.get());
            const bool spent = budget.Take();
            if (room) {
                c.r5 = room;
                const bool onR4 = parent == c.r4;
                c.r5ExtendsR4 = onR4;
                c.r4EndsChain = !onR4;
                c.marker = onR4 ? 4 : 3;
                return true;
            }
            if (spent) return false;
        }
    }

    // R6 is mostly a side branch on R1. Unlike in room5(), a success costs no unit, since only a
    // refusal reaches Take().
    bool room6() const {
        announce(6);
        if (budget.Empty()) return false;
        for (;;) {
            Ref<RoomData> parent = c.r1;
            if (RandomIntInRange(0, 50) == 0) parent = RandomIntInRange(0, 10) != 0 ? c.r4 : c.r5;
            if (Ref<RoomData> room = place(parent.get())) {
                c.r6 = room;
                // Only a parent that ends the chain so far hands the exit on to R6. With R5 on R4,
                // placing R6 on R5 moves the marker from 4 to 5, while placing it on R4 leaves 4.
                if ((parent == c.r4 && c.r4EndsChain) || (parent == c.r5 && c.r5ExtendsR4)) {
                    c.marker = 5;
                    c.r4EndsChain = false;
                }
                return true;
            }
            if (budget.Take()) return false;
        }
    }

    // With the option off no seventh room is wanted, which counts as success and leaves R7 null.
    // The unit is taken before the attempt here, so a budget of 1 fails without trying.
    bool room7() const {
        announce(7);
        if (!runState().zoneBuilderOption) return true;
        for (;;) {
            if (budget.Take()) return false;
            const int32_t a = RandomIntInRange(0, 1);
            const int32_t b = RandomIntInRange(0, 1);
            const Ref<RoomData>& parent = a == 0 ? (b == 0 ? c.r1 : c.r3) : (b == 0 ? c.r2 : c.r4);
            if (Ref<RoomData> room = place(parent.get())) {
                c.r7 = room;
                if (parent == c.r4 && c.r4EndsChain) c.exitRoom = room;
                return true;
            }
        }
    }

    bool rooms() const {
        c.r1 = CreateFirstRoom();
        announce(2);
        if (!(c.r2 = attachCounted(c.r1))) return false;
        announce(3);
        if (budget.Empty() || !(c.r3 = attachCounted(c.r2))) return false;
        announce(4);
        if (budget.Empty() || !(c.r4 = attachCounted(c.r3))) return false;
        // The order matters: room5() sets the flags that room6() and room7() test, and a failure
        // stops the rest.
        return room5() && room6() && room7();
    }

    bool exit() const {
        if (!c.exitRoom) c.exitRoom = c.marker == 4 ? c.r5 : c.marker == 5 ? c.r6 : c.r4;
        c.exitRoom->exitRoom = true;
        return PlaceExit(*c.exitRoom);
    }
};

bool isDoorTile(const Tile& tile) {
    return tile.type == kTileDoor || tile.type == kTileLockedDoor || tile.type == kTileWiredDoor ||
           (tile.type == kTileMetalDoor && !tile.HasLink());
}

// Draws points on the room's edge until n torches hang or the tries run out. A rejected point uses
// up a try too, so a crowded room may end with fewer than n.
void placeTorchesInRoom(const RoomData& room, int32_t n, bool shopsGetTorches, LitCells& lit) {
    const bool shop = room.kind == 3;
    if (shop && !shopsGetTorches) return;
    int32_t tries = shop ? 199 : 49;
    const float spacing = shop ? 2.0f : 3.5f;
    if (shop) n = 20;
    if (n <= 0) return;
    for (; n > 0 && tries > 0; --tries) {
        const Point p = populationSteps().randomWallPointOnRoomEdge(room.x, room.y, room.w, room.h);
        Tile* tile = Level::GetTileAt(p.x, p.y);
        if (!tile || isDoorTile(*tile) || lit.NearerThan(*tile, spacing)) continue;
        tile->AddTorch();
        lit.Add(*tile);
        --n;
    }
}
}  // namespace

// On false nothing is undone here: rooms already placed stay in the chain and spent units stay
// spent.
bool BuildRoomChain(PlacementBudget& budget, RoomChain& chain, RoomDataPlacer placer, const String& prefix) {
    const ChainBuild build{budget, chain, placer, prefix};
    return build.rooms() && build.exit();
}

void FillWallsAroundFloor(bool rightToLeft) {
    // Kept between calls: the floor list of every map is about as long.
    auto& floors = ThreadStorage::Kept<std::vector<Point>, struct FloorsToWallIn>();
    floors.clear();
    // The cells are collected before any wall is made, so the tile map does not change while it is
    // walked.
    levelState().tileMap.ForEachInPlace([&](const Tile& tile) {
        if ((tile.type >= 0 && tile.type <= 24) || (tile.type == kTileMetalDoor && tile.HasLink()))
            floors.emplace_back(tile.x, tile.y);
    });
    const int32_t step = rightToLeft ? -1 : 1;
    for (const Point& p : floors)
        for (int32_t ny = p.y - 1; ny <= p.y + 1; ++ny)
            for (int32_t i = -1; i <= 1; ++i) {
                // From x 10 the order is 9, 10, 11, or 11, 10, 9 when step is -1.
                const int32_t nx = p.x + i * step;
                if (!Level::GetTileAt(nx, ny)) New<Tile>()->New(nx, ny, kTileCorridorDirt, -1);
            }
}

void ReplaceOneBounceTrap(const String& prefix, const String& separator) {
    note(prefix + u"Placing one speedup or slowdown trap");
    for (int32_t i = 0; i < 500; ++i) {
        const Ref<Trap> trap = GetRandomTrap();
        if (!trap || trap->kind != kTrapBounce || trap->deleted) continue;
        // Read before Die(), because the new trap goes on the same cell.
        const int32_t x = trap->x, y = trap->y;
        trap->Die();
        const String cell = fromInt(x) + separator + fromInt(y);
        if (RandomIntInRange(0, 1) == 0) {
            New<SpeedUpTrap>()->New(x, y);
            note(prefix + u"Speedup trap placed at " + cell);
        } else {
            New<SlowDownTrap>()->New(x, y);
            note(prefix + u"Slowdown trap placed at " + cell);
        }
        return;
    }
}

void PlaceRoomTorchesInRange(const String& prefix, TorchRange range, bool shopsGetTorches) {
    note(prefix + u"Placing torches");
    // A copy, so that adding the start room leaves the level's own list as it was.
    std::vector<Ref<RoomData>> rooms = levelState().rooms;
    if (levelState().firstRoom) rooms.push_back(levelState().firstRoom);
    LitCells lit;
    // The count is drawn for shops too, although they replace or ignore it.
    for (const Ref<RoomData>& room : rooms)
        placeTorchesInRoom(*room, RandomIntInRange(range.lo, range.hi), shopsGetTorches, lit);
}

}  // namespace ossar
