#include "levellib/tiles/CrystalShards.h"

#include "levellib/enemies/LevelLists.h"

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

}  // namespace ossar
