// The population steps that the map builders and the level entry call, behind function pointers
// until the population code installs its own at start-up. Every default does nothing (and
// FillSecretRooms answers true), so a floor built before then is rooms, walls and exits only.
#pragma once

#include <cstdint>

#include "levellib/runtime/Point.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Entity;

struct PopulationSteps {
    void (*processSpecialRooms)();
    // False makes the builder give up the attempt.
    bool (*fillSecretRooms)();
    void (*addStoneWalls)();
    void (*addHarderStoneWalls)();
    void (*placeTraps)();
    void (*placeEnemies)();
    void (*moveSwarmEnemiesFurtherFromStart)();
    void (*placeCrateOrBarrel)();
    void (*placeChests)(bool firstFloor);
    void (*placeLockedChests)();
    void (*placeZoneShrine)();
    void (*placeStartEnemies)();
    void (*placeBossFloorMinibosses)(int32_t a, int32_t b, int32_t c, int32_t d);
    void (*createBossBattle)();
    void (*createFinalBossBattle)();
    void (*createBossEntryRoom)(const String& text, int32_t value);
    void (*addSpecialRoom)(int32_t kind, bool flag);
    // Shrine::New(x, y, kind, none, false, false) of a level description.
    void (*newShrine)(int32_t x, int32_t y, int32_t kind);
    // A wall cell on the edge of the rectangle: up to 500 tries, else the last cell tried.
    Point (*randomWallPointOnRoomEdge)(int32_t x, int32_t y, int32_t w, int32_t h);
    // Opens the floor's pending crates and gargoyles.
    void (*openPendingCrates)();
    // The monkey's paw of the players, once per floor.
    void (*applyMonkeyPaw)();
    // The kind (0..15) of a shrine of the level's shrine list.
    int32_t (*shrineKind)(const Entity& shrine);
};

PopulationSteps& populationSteps();
void ResetPopulationSteps();

}  // namespace ossar
