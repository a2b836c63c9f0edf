// The deaths of the NPCs: their parting gifts and the shopkeeper's ghost.
#include "levellib/enemies/Conjurer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Pawnbroker.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/Thing.h"
#include "levellib/enemies/Transmogrifier.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/population/Shrine.h"

namespace ossar {

namespace {
void drop(const Entity& at, std::u16string_view item) {
    ossar::New<Item>()->New(at.x, at.y, item, false, -1, false);
}

// Drops the gift unless out of play; false when the drop ended the NPC.
bool dropGift(NPC& npc, std::u16string_view item) {
    if (!npc.outOfPlay) drop(npc, item);
    return !npc.deleted;
}

const char16_t* shopkeeperGift(int32_t level) {
    switch (level) {
        case 4:
            return u"charm_gluttony";
        case 3:
            return u"head_glass_jaw";
        case 2:
            return u"blood_drum";
        default:
            return u"head_crown_of_greed";
    }
}

// The killed owner of an ordinary shop comes back as a ghost on a later floor.
void scheduleGhost() {
    RunState& run = runState();
    run.shopkeeperDead = true;
    if (!run.allZonesMode) {
        run.ghostDepth = run.currentDepth;
        run.ghostFloor = 3;
    } else if (run.currentDepth < 5) {
        run.ghostDepth = run.currentDepth + 1;
        run.ghostFloor = run.currentLevel;
    } else {
        run.ghostDepth = run.currentDepth;
        run.ghostFloor = run.currentLevel + 1;
    }
}
}  // namespace

// Its death makes the shrines of its room free; a shrine not made (or gone) is skipped.
void Shriner::Die() {
    for (const Link<Shrine>* shrine : {&shrineA, &shrineB, &shrineC})
        if (Ref<Shrine> s = shrine->get()) s->cost = 0;
    if (!deleted) NPC::Die();
}

void Transmogrifier::Die() {
    if (deleted) return;
    if (dropGift(*this, u"scroll_transmute")) NPC::Die();
}

void Pawnbroker::Die() {
    if (deleted) return;
    if (dropGift(*this, u"misc_coupon")) NPC::Die();
}

// A conjurer made without its altar, or whose label has no tile, skips that step.
void Conjurer::Die() {
    if (Tile* label = Level::GetTileAt(labelX, labelY - 1)) label->DiscardImages();
    if (deleted) return;
    if (!outOfPlay) drop(*this, Item::IsItemNameAllowed(u"bag_holding") ? u"bag_holding" : u"food_2");
    if (Ref<Thing> stand = altar.get()) stand->Die();
    if (!deleted) NPC::Die();
}

void Shopkeeper::Die() {
    if (deleted) return;
    if (outOfPlay) {
        NPC::Die();
    } else {
        drop(*this, shopkeeperGift(level));
        if (!deleted) NPC::Die();
    }
    if (health <= 0 && level <= 1) scheduleGhost();
    enemyReferences().monstrousShopkeeper = false;
}

}  // namespace ossar
