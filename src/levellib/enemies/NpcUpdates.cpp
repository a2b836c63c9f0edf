// Per-frame updates of the NPCs: their speech by the count of updates, the lobby greeting, and
// the shopkeeper's and the shriner's own steps.
#include "levellib/enemies/Conjurer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/NPC.h"
#include "levellib/enemies/Pawnbroker.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/Transmogrifier.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/Shrine.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TileLighting.h"

namespace ossar {

namespace {
constexpr int32_t kLobbyLevel = -2;
constexpr int32_t kFirstLine = 120;
constexpr int32_t kSecondLine = 210;
constexpr float kGreetingDistance = 4.0f;

// The NPCs whose health is theirs to lose; every other one is healed on every update.
bool keepsItsHealth(const NPC& npc) {
    return dynamic_cast<const Shopkeeper*>(&npc) || dynamic_cast<const Transmogrifier*>(&npc) ||
           dynamic_cast<const Conjurer*>(&npc) || dynamic_cast<const Shriner*>(&npc) ||
           dynamic_cast<const Pawnbroker*>(&npc);
}

String cagedRequest(const String& name) {
    if (name == u"merlin") return u"|213|DIG FOR THE GOLDEN KEY!|";
    if (name == u"diamonddealer") return u"|214|DID YOU BRING THE GLASS KEY?|";
    return u"|215|BUY THE GOLDEN KEY!|";
}
}  // namespace

String NPC::SpeechLine() const {
    if (speechCounter == kFirstLine) return caged ? u"|211|HELP ME!|" : u"|212|THANK YOU!!!|";
    if (speechCounter == kSecondLine) return caged ? cagedRequest(name) : u"|216|SEE YOU IN THE LOBBY|";
    return String();
}

// The maximum health is the extra health; healing never lowers health (a kind made without one
// keeps what it has).
void NPC::Update() {
    if (!keepsItsHealth(*this) && health < extraHealth) health = extraHealth;
    if (IsVisible()) {
        ++speechCounter;
        (void)SpeechLine();
        if (speechCounter >= kSecondLine) speechCounter = 0;
    }
    if (runState().currentLevel == kLobbyLevel && !greeted) greetInLobby();
    Enemy::Update();
}

// With a player near, the lighting is recomputed; the greeting follows when it leaves the NPC's
// tile out of line of sight.
void NPC::greetInLobby() {
    if (DistanceToClosestPlayer(x, y, false) > kGreetingDistance) return;
    UpdateTileLighting();
    const Tile* tile = Level::GetTileAt(x, y);
    if (tile && tile->inLineOfSight) return;
    greeted = true;
    GameData::SetVisited(name, true);
}

void Shopkeeper::Update() {
    const bool hurtOrGone = health < extraHealth || flagA || outOfPlay;
    if ((level == 5 || level < 2) && !musicStopped && hurtOrGone) musicStopped = true;
    if (outOfPlay) enemyReferences().monstrousShopkeeper = true;
    NPC::Update();
}

// Shrines that are gone are passed over; summoning its dragons is the front end's.
void Shriner::Update() {
    if (!summoned && armed) {
        for (const Link<Shrine>* shrine : {&shrineA, &shrineB, &shrineC}) {
            const Ref<Shrine> held = shrine->get();
            if (held && held->deleted) break;
        }
    }
    NPC::Update();
}

}  // namespace ossar
