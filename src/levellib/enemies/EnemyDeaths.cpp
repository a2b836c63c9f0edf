// The base death of an enemy and what each kind adds to it: drops, tiles changed, fights ended.
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/FloorEffects.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/TrapCauldron.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Bomb.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/CrystalShards.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
constexpr int32_t kTar = 8;
constexpr int32_t kWater = 4;

// Places the item on the entity's cell. Only the coin prize of a lord passes its own data; the
// other drops send -1.
void drop(const Entity& at, std::u16string_view item, int32_t data = -1) {
    ossar::New<Item>()->New(at.x, at.y, item, false, data, false);
}

// Ice for the cold variant, hot coals otherwise.
void leaveElement(const Enemy& enemy, bool cold) {
    if (cold)
        LeaveIceAt(enemy.x, enemy.y);
    else
        LeaveHotCoalsAt(enemy.x, enemy.y);
}

// The player held by the enemy is let go.
void releaseGrabbed(const Link<Entity>& grabbed, const Enemy* holder) {
    // The cast gives null for an empty link or for an entity that cannot be grabbed. Comparing the
    // holder keeps a grab that belongs to another enemy.
    Ref<MobileEntity> player = std::dynamic_pointer_cast<MobileEntity>(grabbed.get());
    if (player && player->grabbedBy.get().get() == holder) player->grabbedBy.reset();
}

bool onList(ObjectList<Entity>& list, const Entity* entity) { return list.Contains(entity); }

// Fewer shakes pay more. At level 2, up to one shake gives 25 coins, two give 10 and three or more
// give 6. The unsigned arithmetic wraps on extreme levels.
int32_t sarcophagusCoins(int32_t level, int32_t shakes) {
    const uint32_t l = static_cast<uint32_t>(level);
    if (shakes <= 1) return static_cast<int32_t>(5u * l + 15u);
    if (shakes == 2) return static_cast<int32_t>(2u * l + 6u);
    return static_cast<int32_t>(l + 4u);
}
}  // namespace

int32_t Enemy::CountFlaggedMinibosses() {
    int32_t count = 0;
    levelLists().enemies.ForEach([&count](const Ref<Enemy>& enemy) {
        if (enemy->miniboss && enemy->sealedStartEnemy) ++count;
    });
    return count;
}

void Enemy::Die() {
    if (deleted) return;
    // The count is taken while this enemy is still on the list, so 1 means it is the last sealing
    // miniboss. After Delete the same count would be 0.
    if (sealedStartEnemy && miniboss && CountFlaggedMinibosses() == 1) Level::RestoreMinibossWalls();
    // A lord whose coinsToDrop is 0 leaves no prize of either sort. Otherwise the coin amount is
    // 24 times the multiplier, so 2 gives 48.
    if (isLord && coinsToDrop > 0) {
        if (lordDropsGigantism)
            drop(*this, u"scroll_gigantism");
        else
            drop(*this, u"resource_coin0", static_cast<int32_t>(static_cast<float>(coinMultiplier) * 24.0f));
    }
    Delete();
}

void Crate::Die() {
    if (deleted) return;
    // A pending crate is parked off the map instead of dying. It stays on the crate and enemy
    // lists and is not marked deleted, so a caller cannot take Die as proof that the crate is
    // gone.
    if (onList(levelLists().pendingCrates, this)) {
        x = -9999;
        y = -9999;
        return;
    }
    levelLists().crates.RemoveAll(this);
    Enemy::Die();
}

void Gargoyle::Die() {
    if (deleted) return;
    if (onList(levelLists().pendingGargoyles, this)) {
        x = -9999;
        y = -9999;
        return;
    }
    Enemy::Die();
}

void Sarcophagus::Die() {
    // A coinsToDrop of 0 is kept, so a sarcophagus set to drop nothing gains no coins here. valueA
    // serves as the shake count.
    if (coinsToDrop > 0) coinsToDrop = sarcophagusCoins(level, valueA);
    levelLists().sarcophagi.RemoveAll(this);
    Enemy::Die();
}

void Hellhound::Die() {
    if (leavesTileEffect && outOfPlay) LeaveHotCoalsAt(x, y);
    Enemy::Die();
}

void Yeti::Die() {
    if (leavesTileEffect) LeaveIceAt(x, y);
    Enemy::Die();
}

void Slime::Die() {
    // Level 4 leaves ice and level 5 leaves hot coals; other levels, and slimes out of play, leave
    // the floor as it was.
    if (leavesTileEffect && !outOfPlay && (level == 4 || level == 5)) leaveElement(*this, level == 4);
    Enemy::Die();
}

void Cauldron::Die() {
    // Level 2 is the cold variant and leaves ice; the other levels leave hot coals.
    leaveElement(*this, level == 2);
    Enemy::Die();
}

void TrapCauldron::Die() {
    if (deleted) return;
    leaveElement(*this, level == 2);
    Enemy::Die();
}

void TarMonster::Die() {
    // The player is released first, whether or not the floor can turn to tar.
    releaseGrabbed(grabbedPlayer, this);
    // Stairs and cells that are not floor keep their tile, so the exit is not covered. Where tar
    // is laid, a trap on the cell is removed unless it is permanent.
    if (leavesTileEffect && !Level::IsStairsAt(x, y) && Level::IsFloorAt(x, y)) {
        Level::SetTileAt(x, y, kTar, -1);
        Ref<Trap> trap = Trap::GetTrapAt(x, y);
        if (trap && !trap->permanent) trap->Die();
    }
    Enemy::Die();
}

void WaterBall::Die() {
    // Remembered before the base death, so that a repeated call on a deleted ball does not lay the
    // tile again.
    const bool wasDeleted = deleted;
    Enemy::Die();
    if (!wasDeleted && leavesTileEffect) LeaveTileAt(x, y, level == 1 ? kWater : kTar);
}

void Gorgon::Die() {
    if (deleted) return;
    // Saved before the base death and later copied to the crate that takes the gorgon's place.
    const uint8_t spriteFlags = sprite ? sprite->flags : 0;
    Enemy::Die();
    // An occupied cell gets no crate, since the new one would share it with a solid entity or a
    // living player.
    if (!leavesTileEffect || outOfPlay || Level::IsSolidEntityAt(x, y, false) || LivingPlayerAt(x, y)) return;
    // Types 3 and 4 are the crates that show a closing frame. valueA becomes their countdown, so a
    // value of 5 shows that frame for five updates.
    Ref<Crate> crate = ossar::New<Crate>()->New(x, y, level == 2 ? 4 : 3, String(Item::kNoItem));
    if (crate->sprite) crate->sprite->flags = spriteFlags;
    crate->countdown = valueA;
}

void GoblinBomber::Die() {
    if (deleted) return;
    Enemy::Die();
    // Health left above 0 means the bomber was removed without being brought down, and then no
    // bomb appears.
    if (health <= 0) ossar::New<Bomb>()->New(x, y, nullptr, false, false, u"bomb");
}

void ArmoredSkeleton::Die() {
    // Enemy::Die ignores a deleted enemy, but the shards are made before it, so they need their
    // own check.
    if (!deleted && level == 4) ossar::New<CrystalShards>()->New(x, y);
    Enemy::Die();
}

void SkeletonKnight::Die() {
    if (!deleted && level == 4) ossar::New<CrystalShards>()->New(x, y);
    Enemy::Die();
}

void Monkey::Die() {
    releaseGrabbed(grabbedPlayer, this);
    Enemy::Die();
}

void Wraith::Die() {
    ForgetIfReferenced(enemyReferences().floorCurseWraith, this);
    Enemy::Die();
}

void Poltergeist::Die() {
    ForgetIfReferenced(enemyReferences().poltergeist, this);
    Enemy::Die();
}

void Nightmare::Die() {
    Enemy::Die();
    enemyReferences().nightmare.reset();
}

void FakeWall::Die() {
    if (deleted) return;
    // Outside boss practice a fake wall drops its coins on death. In practice mode only level 2
    // does, and only if it has not dropped before.
    if (!runState().bossPracticeMode || (level == 2 && !dropped)) {
        dropped = true;
        drop(*this, u"resource_coin10");
    }
    Enemy::Die();
}

void TrapChest::Die() {
    if (deleted) return;
    // Comes after the deleted check, so a second call cannot drop the contents twice, and before
    // the base death, while the chest is still in place.
    contents.DropContents(level, x, y);
    Enemy::Die();
}

}  // namespace ossar
