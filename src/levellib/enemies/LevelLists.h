// The level-wide object lists and the entity id counter, created once at library start.
#pragma once

#include <cstdint>

#include "levellib/enemies/EnemyList.h"
#include "levellib/enemies/ObjectList.h"
#include "levellib/runtime/FirstUse.h"
#include "levellib/tiles/TrapList.h"

namespace ossar {

class RenderableObject;
class Entity;
class MobileEntity;
class Familiar;
class NPC;
class Sarcophagus;
class Bell;
class Switch;
class CrystalShards;

struct LevelLists {
    ObjectList<Entity> entities;
    ObjectList<RenderableObject> render;
    ObjectList<RenderableObject> lights;
    ObjectList<Entity> dead;
    EnemyList enemies;
    ObjectList<Familiar> familiars;
    ObjectList<Entity> followers;
    ObjectList<Entity> pendingCrates;
    ObjectList<Entity> pendingGargoyles;
    TrapList traps;
    ObjectList<Entity> shrines;
    ObjectList<NPC> npcs;
    ObjectList<Sarcophagus> sarcophagi;
    ObjectList<Entity> crates;
    ObjectList<Bell> bells;
    ObjectList<Switch> switches;
    ObjectList<CrystalShards> crystalShards;
    int32_t entityIdCounter = 0;
    bool killingAll = false;
    bool deleting = false;
};

namespace detail {
// Holds the lists as its function-local static.
LevelLists& makeLevelLists();
}  // namespace detail

// The lists of the worker thread. Inline: every entity and tile reaches them.
inline LevelLists& levelLists() { return FirstUse<LevelLists, detail::makeLevelLists>::Get(); }
// Empty lists and the counter at 0, as at library start.
void ResetLevelLists();

}  // namespace ossar
