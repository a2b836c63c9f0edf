#include "levellib/map/ZoneFiveBuilder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/BuilderTail.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/map/WallShaping.h"
#include "levellib/map/Wires.h"
#include "levellib/map/WiringCells.h"
#include "levellib/map/ZoneFourBuilder.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/IntPointStack.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
// The builder's progress lines: nothing reads them, so none is formatted.
void note(std::u16string_view line) { (void)line; }

// The first of the start room's wall runs (in their order) that meets one of the hallway's, clipped
// to it; null when none meets.
Ref<PortalSeg> entryRun(const RoomData& start, const StackEx3& hallwaySegs) {
    const RectRoom startRoom(Rect(start.x, start.y, start.w, start.h));
    for (const Ref<PortalSeg>& a : startRoom.GetPortalSegs())
        for (const Ref<PortalSeg>& b : hallwaySegs)
            if (Ref<PortalSeg> c = a->ClipTo(*b)) return c;
    return nullptr;
}

// The three-cell door at a drawn place along the run, with a wired door in the middle.
void placeEntryDoorOn(const Ref<PortalSeg>& c) {
    GameAssert(c != nullptr, u"");
    GameAssert(c->length > 1, u"");
    const int32_t p = RandomIntInRangeReplay(0, c->length - 2, -1);
    const Ref<Point> s = c->GetRunVector();
    const Point from = *c->start.Add(*s->Scale(p));
    const Point to = *from.Add(*s->Scale(2));
    const Rect door(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                    std::abs(to.y - from.y));
    Level::SetTilesInRect(door, kTileDoor, -1);
    PlaceWiredDoor(*door.Center());
    note(u"CREATEMAP ZONE5: Placed entry door");
}

// The start room and the hallway's four shape draws (m, r, t, q), in draw order.
using HallwayKey = std::array<int32_t, 8>;

struct Hallway {
    Ref<BlobRoom> room;
    // The wall runs and the entry run follow from the shape alone, and no one changes a run: the
    // door, the side rooms and the shop each take their own copy of the list, which they shuffle.
    StackEx3 segs;
    Ref<PortalSeg> entry;
};

Hallway layOutHallway(const HallwayKey& key) {
    const auto [x, y, w, h, m, r, t, q] = key;
    auto hallway = New<BlobRoom>();
    hallway->AddRect(x, y - 10, 4, 10);
    hallway->AddRect(x, y - 14, 14, 4);
    if (m == 0) hallway->MirrorX(x + 2);
    const Point pivot(x + 2, y - 2);
    for (int32_t i = 0; i < (r == 2 ? 3 : r); ++i) hallway->RotateAbout(pivot);
    hallway->Translate(Point(t, 0));
    for (int32_t i = 0; i < q; ++i) hallway->RotateAbout(Point(0, 0));
    hallway->GetInteriorCells();  // lays the shape out, to be copied with it
    StackEx3 segs = hallway->GetPortalSegs();
    Ref<PortalSeg> entry = entryRun(RoomData(x, y, w, h, 0, false), segs);
    return {hallway, segs, entry};
}

// The hallway beside the start room after the four shape draws. The first room never moves, so
// the few shapes the draws allow come back floor after floor: each is laid out once per thread,
// and each floor takes a copy of the room.
Hallway drawHallway(const RoomData& start) {
    HallwayKey key{start.x, start.y, start.w, start.h, 0, 0, 0, 0};
    key[4] = RandomIntInRange(0, 1);
    key[5] = RandomIntInRange(0, 2);
    key[6] = RandomIntInRange(0, 2);
    key[7] = RandomIntInRange(0, 3);
    auto& shapes = ThreadStorage::Kept<std::map<HallwayKey, Hallway>, struct HallwayShapes>();
    auto known = shapes.find(key);
    if (known == shapes.end()) known = shapes.emplace(key, layOutHallway(key)).first;
    const Hallway& shape = known->second;
    return {New<BlobRoom>(*shape.room), shape.segs, shape.entry};
}

enum class Outcome { Built, GaveUp, StartOver };

void writeHallway(const BlobRoom& hallway) {
    for (const TileData& tile : hallway.ToTilePlan()) Level::SetTileAt(tile.x, tile.y, tile.type, -1);
    note(u"CREATEMAP ZONE5: Placed hallway");
}

struct SideRooms {
    Ref<RoomWithDoor> m, a, b, c, d;
};

// The miniboss room and the four small rooms; null members when one found no place.
bool placeSideRooms(const StackEx3& hallwaySegs, SideRooms& rooms) {
    StackEx3 segs = hallwaySegs;
    note(u"CREATEMAPZONE5: Place miniboss room connected to central hallway");
    if (!(rooms.m = PlaceRoomZone5(segs, 9, 9, 5, 0))) {
        note(u"Retrying: could not place miniboss room");
        return false;
    }
    levelState().rooms.back()->exitRoom = true;
    note(u"CREATEMAPZONE5: Place two small rooms connected to central hallway");
    if (!(rooms.a = PlaceRoomZone5(segs, 6, 5, 0, 0)) || !(rooms.b = PlaceRoomZone5(segs, 6, 5, 0, 0))) {
        note(u"Retrying: could not place first two misc rooms");
        return false;
    }
    note(u"CREATEMAPZONE5: Place two small rooms connected to central hallway or another small room");
    segs.PushAll(rooms.a->GetPortalSegs());
    segs.PushAll(rooms.b->GetPortalSegs());
    if (!(rooms.c = PlaceRoomZone5(segs, 6, 5, 0, 0)) || !(rooms.d = PlaceRoomZone5(segs, 6, 5, 0, 0))) {
        note(u"Retrying: could not place last two misc rooms");
        return false;
    }
    return true;
}

// The exit at the candidate farthest from the start; wire to two of the other three.
void placeExitAndWire(const RoomWithDoor& miniboss) {
    note(u"CREATEMAPZONE5: Place exit");
    const int32_t x = miniboss.rect->x, y = miniboss.rect->y;
    const Rect areas[] = {
        {x + 2, y + 2, 2, 1}, {x + 6, y + 2, 1, 2}, {x + 2, y + 5, 1, 2}, {x + 5, y + 6, 2, 1}};
    IntPointStack candidates;
    for (const Rect& area : areas) candidates.Push(area.RandomPoint());
    candidates.Shuffle(true);
    const int32_t best = FarthestFromStart(candidates);
    const Ref<Point> exit = candidates.Get(best);
    candidates.RemoveAt(best);
    Level::PlaceLockedExitStairs(exit->x, exit->y);
    candidates.Shuffle(true);
    note(u"CREATEMAPZONE5: Place wire");
    candidates.Pop();
    std::vector<Point> targets;
    for (const Ref<Point>& p : candidates) targets.push_back(*p);
    PlaceWires(*exit, targets);
}

// A door node becomes wire joined to the wired doors to its right, below and left.
void makeDoorNode(const Point& p) {
    Tile* tile = Level::SetTileAt(p.x, p.y, kTileWireFloor, -1);
    const Point steps[] = {{1, 0}, {0, 1}, {-1, 0}};
    for (int32_t i = 0; i < 3; ++i)
        if (Level::GetTileTypeAt(p.x + steps[i].x, p.y + steps[i].y) == kTileWiredDoor)
            tile->sideFlags |= 1 << i;
}

}  // namespace

int32_t FarthestFromStart(const IntPointStack& points) {
    const auto steps = [](const Point& p) { return std::abs(p.x) + std::abs(p.y); };
    int32_t best = 0;
    for (int32_t i = 1; i < points.Length(); ++i)
        if (steps(*points.Get(i)) > steps(*points.Get(best))) best = i;
    return best;
}

void WireRoom(const RoomBase& room) {
    std::vector<Point> nodes;
    // Kept between rooms: only read here, and one room is wired at a time.
    auto& open = ThreadStorage::Kept<std::vector<Point>, struct OpenWiringCells>();
    open.clear();
    const Ref<Point> exit = Level::GetNextLevelExit();
    const bool holdsExit = exit && room.IsInterior(exit->x, exit->y);
    if (holdsExit) nodes.push_back(*exit);
    const bool holdsStart = room.IsInterior(0, 0);
    // The floor cells column by column; a door node's tile changes, so its cell is read again.
    const Ref<Rect> b = room.GetBounds();
    WiringCells cells(b->x - 1, b->y - 1, b->x + b->w + 1, b->y + b->h + 1);
    for (int32_t x = b->x; x <= b->x + b->w; ++x)
        for (int32_t y = b->y; y <= b->y + b->h; ++y) {
            if (!room.IsInterior(x, y)) continue;
            if (cells.NextToWiredDoor(x, y)) {
                nodes.emplace_back(x, y);
                makeDoorNode(Point(x, y));
                cells.Reread(x, y);
            } else if (!cells.NextToWall(x, y)) {
                open.emplace_back(x, y);
            }
        }
    if (holdsStart) {
        nodes.emplace_back(0, 0);
    } else if (!holdsExit && nodes.size() == 1 && !open.empty()) {
        const Point q = open[static_cast<size_t>(RandomIntInRange(0, static_cast<int32_t>(open.size()) - 1))];
        note(u"CREATEMAPZONE5: Creating internal node in leaf room");
        nodes.push_back(q);
    }
    if (nodes.size() > 1) PlaceWires(nodes[0], std::vector<Point>(nodes.begin() + 1, nodes.end()));
}

namespace {
void fillSecretRooms(bool& filled) {
    int32_t& chests = levelState().chestsRemaining;
    const RunState& run = runState();
    note(u"CREATEMAP ZONE5: Placing secret rooms");
    chests = 1;
    if (!run.allZonesMode && RandomIntInRange(0, 100) <= 9) ++chests;
    CreateSecretRooms(4);
    note(u"CREATEMAP ZONE5: Filling secret rooms");
    filled = populationSteps().fillSecretRooms();
    if (!filled || run.allZonesMode) return;
    if (chests < 1) chests = 1;
    if (run.currentLevel <= 2) chests = 2;
}

void populate(const Ref<BlobRoom>& hallway) {
    const PopulationSteps& steps = populationSteps();
    steps.addStoneWalls();
    steps.placeTraps();
    levelState().hallwayRoom = hallway;
    steps.placeEnemies();
    PlaceTorchesAnywhere();
    PlaceContainers();
    FinishFloor({false, false});
}

Outcome layOut(bool restart) {
    InitNewMapForZone(!restart);
    const Ref<RoomData> start = CreateFirstRoom();
    const auto [hallway, hallwaySegs, entry] = drawHallway(*start);
    writeHallway(*hallway);
    placeEntryDoorOn(entry);
    SideRooms rooms;
    if (!placeSideRooms(hallwaySegs, rooms)) return Outcome::StartOver;
    placeExitAndWire(*rooms.m);
    const RectRoom startRoom(Rect(start->x, start->y, start->w, start->h));
    const RoomBase* wired[] = {&startRoom,    hallway.get(), rooms.m.get(), rooms.a.get(),
                               rooms.b.get(), rooms.c.get(), rooms.d.get()};
    for (const RoomBase* room : wired) WireRoom(*room);
    note(u"Place shop connected to hallway");
    StackEx3 shopSegs = hallwaySegs;
    if (!PlaceRoomZone5(shopSegs, 6, 8, 0, 3)) {
        note(u"Retrying: could not place shop");
        return Outcome::StartOver;
    }
    PadWalls();
    ProcessSpecialRoomsAndBorder();
    bool filled = false;
    fillSecretRooms(filled);
    if (!filled) return Outcome::GaveUp;
    populate(hallway);
    return Outcome::Built;
}
}  // namespace

Ref<BlobRoom> DrawHallwayShape(const RoomData& start) { return drawHallway(start).room; }

void PlaceEntryDoor(const RoomData& start, const StackEx3& hallwaySegs) {
    placeEntryDoorOn(entryRun(start, hallwaySegs));
}

bool CreateMapZone5(bool restart) {
    SearchBound startOvers(u"zone 5 builder start-overs", zoneStartOverLimit());
    for (;;) {
        const Outcome outcome = layOut(restart);
        if (outcome != Outcome::StartOver) return outcome == Outcome::Built;
        startOvers.Try();
        restart = true;
    }
}

}  // namespace ossar
