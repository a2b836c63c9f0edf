/*
 * Sets up the shards entity and offers two static update helpers that work on the entity passed
 * in, not on shards. New also enters the shards in the level's list.
 */
#include "levellib/tiles/CrystalShards.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"

namespace ossar {

Ref<CrystalShards> CrystalShards::New(int32_t px, int32_t py) {
    Entity::New();
    Ref<CrystalShards> me = self<CrystalShards>();
    levelLists().crystalShards.Add(me);
    x = px;
    y = py;
    sprite = Sprite::New(u"entities/crystal_shards.png");
    sprite->depthOffset = -19.0f;
    return me;
}

void CrystalShards::CheckLiquid(MobileEntity& entity) {
    // One flag is enough to exempt. The field inLiquid is rewritten on each call, so an entity
    // that becomes exempt loses it.
    const bool exempt = entity.floating || entity.massive || entity.ignoreLiquids || entity.liquidExempt;
    entity.inLiquid = !exempt && Level::IsLiquidAt(entity.x, entity.y);
    entity.UpdateAsMobile(entity.floating, false);
}

// The qualified call runs Entity's own version, even for a type that overrides Update.
void CrystalShards::UpdateShared(Entity& entity) { entity.Entity::Update(); }

}  // namespace ossar
