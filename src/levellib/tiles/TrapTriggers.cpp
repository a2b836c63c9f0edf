// How traps go off, cool down and hide.
#include <cmath>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/CrystalShards.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
bool isOccupant(const Trap& trap, const Entity* entity) { return trap.occupant.get().get() == entity; }
}  // namespace

// True just on the step from 1 to 0, so the caller's reset runs once; a countdown resting at 0
// gives false.
bool Trap::CountDown(int32_t& countdown) {
    if (countdown <= 0) return false;
    --countdown;
    return countdown == 0;
}

void Trap::Trigger(Entity* entity) {
    // Dropped first, or Update would set the trap off again for the entity that was waiting.
    pendingEntity = nullptr;
    occupant = entity ? entity->self<Entity>() : Ref<Entity>();
    triggered = true;
}

void Trap::CheckTrigger() {
    if (!AllPlayersHaveActed()) {
        for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
            Player* p = PlayerAt(i);
            // The occupant is passed over, so standing still does not set the trap off again;
            // Update clears the occupant once it leaves the cell.
            if (!IsLivingPlayer(p) || p->x != x || p->y != y || isOccupant(*this, p)) continue;
            if (!triggersEveryone &&
                (p->floating || Player::GetBatFormSlotItem(u"head") == u"head_ninja_mask"))
                continue;
            lastCheckBeat = Audio::GetClosestBeatNum();
            // Bounce traps and the first check act at once. Otherwise a player who is still moving
            // is kept as pending, and Update triggers the trap when that player comes to rest.
            if (kind == kTrapBounce || (p->IsAtRest() && Audio::IsPastLastBeat()) || firstCheck) {
                Trigger(p);
            } else {
                pendingEntity = p->self<Entity>();
            }
        }
        if (Ref<Enemy> enemy = Enemy::GetEnemyAtEx(x, y, false)) {
            lastCheckBeat = Audio::GetClosestBeatNum();
            if (!enemy->floating && !enemy->massive && !isOccupant(*this, enemy.get())) {
                if (kind == kTrapBounce || enemy->IsAtRest() || firstCheck) {
                    Trigger(enemy.get());
                } else if (!pendingEntity) {
                    pendingEntity = enemy;
                }
            }
        }
    }
    // Cleared even when all players have acted and nothing was tested.
    firstCheck = false;
}

void Trap::Update() {
    bool seenByPlayer = false;
    for (int32_t i = 0; i < gameStatics().numPlayers && !seenByPlayer; ++i) {
        const Player* p = PlayerAt(i);
        seenByPlayer = p && GetDistance(p->x, p->y, x, y) <= p->sightRadius;
    }
    // Once seen, a trap stays seen, and so keeps its full alpha.
    if (seenByPlayer || triggered || seen) seen = true;
    if (sprite) sprite->alpha = seen ? 1.0f : 0.0f;
    if (Ref<Entity> pending = pendingEntity.get()) {
        if (dynamic_cast<MobileEntity*>(pending.get()) && pending->IsAtRest()) Trigger(pending.get());
    }
    // Comes after the pending trigger, so an entity that became the occupant but is no longer on
    // this cell is released in the same update.
    if (Ref<Entity> current = occupant.get();
        current && (current->deleted || current->x != x || current->y != y))
        occupant = nullptr;
    CrystalShards::UpdateShared(*this);
}

}  // namespace ossar
