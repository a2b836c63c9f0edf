/*
 * Turns a level description into objects on the current map. BuildMap goes through the description
 * list by list, and small helpers choose the class and arguments for each kind of entry. Nothing
 * is returned: the results land in the level's shared state, so tiles are placed first and the
 * things that stand on them follow. Travel runes also write and read the special room state.
 */
#include "levellib/map/LevelObject.h"

#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/items/SaleChest.h"
#include "levellib/items/SaleItem.h"
#include "levellib/map/Level.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/tiles/BombTrap.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/ConfuseTrap.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/ScatterTrap.h"
#include "levellib/tiles/SlowDownTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/TeleportTrap.h"
#include "levellib/tiles/TrapDoor.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {

namespace {
void buildTile(const LevelObject::TileEntry& e) {
    Tile* tile = Level::SetTileAt(e.x, e.y, e.type, e.tileset);
    // Without a tile there is nothing to decorate, so the entry's crack, torch and exit are
    // dropped with it.
    if (!tile) return;
    if (e.cracked) tile->MakeCracked();
    if (e.torch) tile->AddTorch();
    // The exit follows the type the placed tile carries, not the one in the entry.
    if (tile->type == kTileStairs) Level::AddExit(e.x, e.y, -3, runState().currentZone);
    if (tile->type == kTileMinibossStairs) Level::PlaceLockedExitStairs(e.x, e.y);
}

void buildTravelRune(const LevelObject::TrapEntry& e) {
    if (!runState().forceLevelReset) {
        // The rune's cell is the special room's entrance; the room stores its target.
        levelState().specialRoomState[0] = e.x;
        levelState().specialRoomState[1] = e.y;
        populationSteps().addSpecialRoom(e.extra, false);
    }
    // Slots 2 and 3 must be read after addSpecialRoom, so that the rune gets the new room's
    // target. On a forced reset no room is added and the stored values are used again.
    New<TravelRune>()->New(e.x, e.y, levelState().specialRoomState[2], levelState().specialRoomState[3],
                           e.extra);
}

void buildTrap(const LevelObject::TrapEntry& e) {
    switch (e.kind) {
        case kTrapBounce:
            New<BounceTrap>()->New(e.x, e.y, e.extra);
            break;
        case kTrapSpike:
            New<SpikeTrap>()->New(e.x, e.y);
            break;
        case kTrapDoor:
            New<TrapDoor>()->New(e.x, e.y);
            break;
        case kTrapConfuse:
            New<ConfuseTrap>()->New(e.x, e.y);
            break;
        case kTrapTeleport:
            New<TeleportTrap>()->New(e.x, e.y);
            break;
        case kTrapSlowDown:
            New<SlowDownTrap>()->New(e.x, e.y);
            break;
        case kTrapSpeedUp:
            New<SpeedUpTrap>()->New(e.x, e.y);
            break;
        case kTrapTravelRune:
            buildTravelRune(e);
            break;
        case kTrapBomb:
            New<BombTrap>()->New(e.x, e.y);
            break;
        case kTrapFire:
            New<FireTrap>()->New(e.x, e.y, e.extra, false);
            break;
        case kTrapScatter:
            New<ScatterTrap>()->New(e.x, e.y);
            break;
        // An unlisted kind places nothing, and the rest of the list goes on.
        default:
            break;
    }
}

void buildEnemy(const LevelObject::EnemyEntry& e) {
    const Ref<Enemy> enemy = MakeEnemyByType(e.x, e.y, e.typeId);
    if (!enemy) return;
    if (e.lord) enemy->MakeLord();
}

// A positive price wins over saleMode. Price 12 with saleMode 0 gives a sale item at 12, price 0
// with saleMode 0 a plain item, and price 0 with saleMode 1 a sale item that is passed -1 as its
// price. The entry's flag reaches the plain item alone.
void buildItem(const LevelObject::ItemEntry& e) {
    if (e.price > 0.0f) {
        New<SaleItem>()->New(e.x, e.y, e.name, false, e.price, nullptr);
    } else if (e.saleMode < 1) {
        New<Item>()->New(e.x, e.y, e.name, false, -1, e.flag);
    } else {
        New<SaleItem>()->New(e.x, e.y, e.name, false, -1.0f, nullptr);
    }
}

void buildChest(const LevelObject::ChestEntry& e) {
    if (e.saleMode < 1) {
        New<Chest>()->New(e.x, e.y, e.contents, false, false, false, e.colour);
    } else {
        New<SaleChest>()->New(e.x, e.y, e.contents, false, false, false, e.colour);
    }
}
}  // namespace

void LevelObject::BuildMap(const LevelObject& level) {
    for (const TileEntry& e : level.tiles) buildTile(e);
    // Waits for the last tile, so the masks are worked out from the whole layout.
    Level::ComputeWireMasks();
    for (const TrapEntry& e : level.traps) buildTrap(e);
    for (const EnemyEntry& e : level.enemies) buildEnemy(e);
    for (const ItemEntry& e : level.items) buildItem(e);
    for (const ChestEntry& e : level.chests) buildChest(e);
    for (const CrateEntry& e : level.crates) New<Crate>()->New(e.x, e.y, e.type, e.contents);
    for (const ShrineEntry& e : level.shrines) populationSteps().newShrine(e.x, e.y, e.kind);
}

}  // namespace ossar
