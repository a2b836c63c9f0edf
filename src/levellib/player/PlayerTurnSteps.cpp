// The steps of the player turn update: the push, the ooze test and the pickup step.
#include "levellib/enemies/BeatQueries.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/player/PlayerTurn.h"

namespace ossar {

namespace {
constexpr int32_t kGreedTimer = 2;
constexpr int32_t kFourthTimer = 3;
constexpr int32_t kFifthTimer = 4;
constexpr int32_t kBeatHoldLimitMs = 20000;
constexpr float kFlyingOffset = -4.0f;
constexpr float kStandingOffset = 3.0f;

int32_t plusOne(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u); }
int32_t minusOne(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) - 1u); }

void expireTimer(int32_t& timer, int32_t& value, int32_t beat) {
    if (plusOne(timer) < beat) {
        timer = -1;
        value = 0;
    }
}
}  // namespace

void Player::ProcessPush() {
    if (!pushPending) return;
    const int32_t closest = Audio::GetClosestBeatNum();
    if (pushUntilBeat < closest) {
        pushPending = false;
        return;
    }
    const auto tx = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(pushDx));
    const auto ty = static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(pushDy));
    // Moving onto the target (unless a player stands there and neither is grabbed) and the move
    // queue belong to the front end.
    if (GetPlayerAt(tx, ty) && pushTweenBeat < closest) {
        PerformTween(tx, ty, x, y, 10, 11, false);
        pushTweenBeat = closest;
    }
}

bool Player::IsHeldByOoze(int32_t px, int32_t py) const {
    if (px == kOwnCoordinate) px = x;
    if (py == kOwnCoordinate) py = y;
    const Tile* tile = Level::GetTileAt(px, py);
    return tile && tile->type == kTileMagnetic && !flying;
}

void Player::PickupAt(int32_t beat) {
    takeItemUnderfoot();
    if (bouncer) bouncer->active = flying;
    spriteYOffset = flying ? kFlyingOffset : kStandingOffset;
    // A new grab would play the "Grabbed" voice in the front end.
    lastGrabbedBy = grabbedBy.get();
    if (HasItem(u"head_crown_of_greed") && beatTimers[kGreedTimer] < beat) {
        int32_t& coins = playerStatics().numCoins;
        if (coins > 0) --coins;
        beatTimers[kGreedTimer] = beat;
    }
    expireTimer(beatTimers[kFourthTimer], fourthTimerValue, beat);
    expireTimer(beatTimers[kFifthTimer], fifthTimerValue, beat);
    releaseHeldBeat(beat);
    if (throwReady) {
        const Weapon* inUse = GetWeapon(false);
        if (!inUse || !inUse->IsThrowable()) throwReady = false;
    }
    grabbed = static_cast<bool>(grabbedBy);
    UpdateAsMobile(flying, lookOverride);
}

void Player::takeItemUnderfoot() {
    if (!IsLivingPlayer(this) || runState().levelModeFlag) return;
    const Ref<Item> item = Item::GetItemAt(x, y, nullptr);
    if (!item) return;
    const String name = item->Pickup(*this);
    if (name != Item::kNoItem) PickupItem(name, item.get(), false, false);
}

// A beat held for more than 20 seconds is let go: the fixed beat ends and the players' beats
// follow the song again.
void Player::releaseHeldBeat(int32_t beat) {
    if (holdStartTime == -1 || !Audio::HasFixedBeat()) return;
    const auto held = static_cast<int32_t>(static_cast<uint32_t>(frontEndHooks().milliseconds()) -
                                           static_cast<uint32_t>(holdStartTime));
    if (held <= kBeatHoldLimitMs) return;
    Audio::ClearFixedBeat();
    holdStartTime = -1;
    (void)Audio::GetCurrentBeatNumberCached(0, true);
    // The moving entity's own beat is never set in the library, so the last action is forgotten.
    lastActionBeat = -1;
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) {
        const Player* p = PlayerAt(i);
        if (p && p->number >= 0 && p->number < GameStatics::kPlayerSlots)
            beatClock().playerBeats[static_cast<size_t>(p->number)] = minusOne(beat);
    }
    turnStatics().beatHoldReleased.fill(true);
}

}  // namespace ossar
