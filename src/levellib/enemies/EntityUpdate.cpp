// The base per-beat update shared by every map object, the liquid step of moving entities and the
// Nightmare radius test.
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Entity.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
constexpr int32_t kBlinkPeriod = 4;
constexpr int32_t kLiquidCutoff = 6;

void blinkStep(Entity& e) {
    // With no blinks left the flag is forced off, but blinkPhase keeps its value for the next
    // blink.
    if (e.blinkCount <= 0) {
        e.blinkOn = false;
        return;
    }
    --e.blinkCount;
    --e.blinkPhase;
    // From phase 0, update 1 turns the blink on, update 2 turns it off and sets the phase to 4,
    // and updates 3 to 6 count that down to 0, so it is on again at update 6.
    if (e.blinkOn) {
        e.blinkOn = false;
        e.blinkPhase = kBlinkPeriod;
    } else if (e.blinkPhase <= 0) {
        e.blinkOn = true;
        e.blinkPhase = kBlinkPeriod;
    }
}

bool tileTypeIs(int32_t x, int32_t y, int32_t type) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->type == type;
}
}  // namespace

void Entity::Update() {
    // Tested before the countdown, so a lifetime of 2 lasts two updates and the entity dies in the
    // third.
    if (hasLifetime && lifetime <= 0) {
        Die();
        return;
    }
    // Runs down even without hasLifetime, so the value can go far below zero; unsigned arithmetic
    // lets it wrap.
    lifetime = static_cast<int32_t>(static_cast<uint32_t>(lifetime) - 1u);
    if (bouncer && !IsHeld(false)) bouncer->Update();
    blinkStep(*this);
    // The qualified name is needed because the member of the same name hides the free function.
    // Being in the radius is not enough: the tile must also be lit.
    if (ossar::IsInNightmareRadius(x, y) && !lightExempt) {
        if (Tile* tile = Level::GetTileAt(x, y); tile && tile->IsLit()) inNightmareRadius = true;
    }
    beatMoved = false;
}

bool Entity::IsInNightmareRadius() const { return ossar::IsInNightmareRadius(x, y); }

void MobileEntity::UpdateAsMobile(bool flying, bool lookOverride) {
    const bool shallow = tileTypeIs(x, y, kTileWater);
    // ignoreLiquids masks deep water and tar, but not shallow water.
    const bool deep = !ignoreLiquids && tileTypeIs(x, y, kTileDeepWater);
    const bool tar = !ignoreLiquids && tileTypeIs(x, y, kTileTar);
    // An entity still moving gets cutoff 0 even over liquid, while the three liquid states below
    // are set regardless of rest.
    if (IsAtRest() && (shallow || deep || tar)) {
        if (flying) return Entity::Update();
        if (!lookOverride && sprite) sprite->SetCutoffY(kLiquidCutoff);
        liquidCutoff = kLiquidCutoff;
    } else {
        liquidCutoff = 0;
        if (flying) return Entity::Update();
    }
    // Entering a liquid would splash and sound in the front end; only the states are kept.
    inShallowWater = shallow;
    inDeepWater = deep;
    inTar = tar;
    Entity::Update();
}

bool IsInNightmareRadius(int32_t x, int32_t y) {
    const Ref<Enemy> current = enemyReferences().nightmare.get();
    // The cast gives null both for an empty reference and for an enemy of another kind, so one
    // test covers both.
    const auto* nightmare = dynamic_cast<const Nightmare*>(current.get());
    if (!nightmare) return false;
    // Strictly greater: a cell at a distance of exactly valueA is outside.
    return nightmare->valueA > GetDistance(nightmare->x, nightmare->y, x, y);
}

}  // namespace ossar
