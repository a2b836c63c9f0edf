// The arenas of the boss floors and the prologue they share: start room, arena, door row,
// torches and trigger fields.
#pragma once

#include <cstdint>
#include <span>

#include "levellib/enemies/Enemy.h"
#include "levellib/runtime/Point.h"
#include "levellib/runtime/Text.h"

namespace ossar {

void CreateBossBattle1();  // the conga line
void CreateBossBattle2();  // death metal
void CreateBossBattle3();  // chess
void CreateBossBattle4();  // the octoboss
void CreateBossBattle5();  // the dead ringer
void CreateBossBattle9();  // the fortissimole

struct ArenaLayout {
    const char16_t* entryName;
    // The arena room as carved.
    int32_t x, y, w, h, kind;
    // The cells whose tiles get stepTrigger 1.
    int32_t stepX0, stepX1, stepY0, stepY1;
};

// A new map with the start room, the arena and its door row (tileset -1), then the torches and
// the arena's trigger fields and stage mark.
void BuildArena(const ArenaLayout& layout, std::span<const Point> torches);
// A new map with the room-placement box opened for the arena.
void BeginBossMap();
void CarveArena(const ArenaLayout& layout, int32_t doorTileset);
void FinishArena(const ArenaLayout& layout, std::span<const Point> torches);

// Makes the enemy a light source: inner 0.01, outer and falloff as given.
Ref<Enemy> Lit(Ref<Enemy> enemy, float outerAndFalloff = 1.5f);
// RandomOrthogonalDirection: two draws.
Point RandomSide();
// Hard mode's two minibosses when the game data asks for harder bosses.
void PlaceHarderBossMinibosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Enemies now wait for the boss fight to start.
void HoldForBossFight();

}  // namespace ossar
