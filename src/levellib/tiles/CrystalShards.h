// Crystal shards left where certain armoured skeletons die.
#pragma once

#include <cstdint>

#include "levellib/enemies/MobileEntity.h"

namespace ossar {

class CrystalShards : public Entity {
public:
    Ref<CrystalShards> New(int32_t px, int32_t py);

    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    void Move() {}

    // The water-and-tar check of a mobile entity; it ends in the shared entity update.
    static void CheckLiquid(MobileEntity& entity);
    // The update every entity shares (Entity::Update).
    static void UpdateShared(Entity& entity);
};

}  // namespace ossar
