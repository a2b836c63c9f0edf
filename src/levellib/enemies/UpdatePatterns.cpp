/*
 * Small steps that enemy updates call around the common update. They work on the entity passed in
 * and on counters and flags the caller owns, so they keep no state of their own between calls.
 * Beat questions go to the shared beat clock or to Audio, and the pedestal helpers build objects
 * for the caller to keep.
 */
#include "levellib/enemies/UpdatePatterns.h"

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/Audio.h"
#include "levellib/game/RunState.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerBeats.h"
#include "levellib/tiles/CameraView.h"

namespace ossar {

namespace {
constexpr int32_t kShakeUpdates = 3;
constexpr float kPedestalAlpha = 0.6f;
}  // namespace

void FaceMove(Entity& e, bool leftSets) {
    // A vertical move or a rest leaves the flip alone, so the last sideways facing stays.
    if (!e.sprite || e.x == e.lastX) return;
    e.sprite->flip = (e.x < e.lastX) == leftSets;
    e.sprite->autoFlip = true;
}

void Shake(Entity& e, bool shaking, int32_t& count, float& offset) {
    if (!shaking) {
        e.spriteXOffset = 0.0f;
        return;
    }
    // From a count of 3, two calls only count down and the third applies the offset: 0.7, then
    // -0.7 three calls later.
    if (--count > 0) return;
    count = kShakeUpdates;
    e.spriteXOffset = offset;
    offset = -offset;
}

void Wake(Enemy& e) {
    e.moveDelay = 2;
    if (Audio::HasFixedBeat() && !beatClock().fixedBeatMoved) e.moveDelay = 1;
}

void FirstSight(Enemy& e) {
    if (!e.awake) {
        e.moveDelay = 2;
        return;
    }
    if (e.wasVisibleLastFrame) return;
    e.wasVisibleLastFrame = true;
    e.moveDelay = 1;
}

void CryOnce(Enemy& e, bool& cried) {
    if (cried || runState().levelModeFlag) return;
    if (e.IsVisible() && IsTileOnScreen(e.x, e.y)) cried = true;
}

bool NazarDeath(Enemy& e) {
    if (e.deleted || !AnyPlayerHasNazarCharm()) return false;
    // Cleared before Die, so that Die finds no coins to drop.
    e.coinsToDrop = 0;
    e.Die();
    return true;
}

void DieWithoutCoins(Enemy& e) {
    if (e.deleted) return;
    e.coinsToDrop = 0;
    e.Die();
}

int32_t PhaseFrame(int32_t base) { return base + GetBeatFractionPhase(); }

int32_t LastMoveDirection(const Entity& e) {
    // Sideways wins on a diagonal: from (2, 2) to (3, 3) gives 0, not 1.
    if (e.x > e.lastX) return 0;
    if (e.x < e.lastX) return 2;
    if (e.y > e.lastY) return 1;
    return e.y < e.lastY ? 3 : -1;
}

int32_t BeatNumberWithLatency() {
    BeatClock& clock = beatClock();
    // The flag sits on the shared clock, so it is raised for this one read only.
    clock.videoLatencyFlag = true;
    const int32_t beat = Audio::GetCurrentBeatNumber(0);
    clock.videoLatencyFlag = false;
    return beat;
}

bool PlayersMovedThisBeat() {
    return Audio::HasFixedBeat() ? beatClock().fixedBeatMoved : PlayersHaveMovedThisBeat();
}

float NearestPlayer(const Entity& e, bool withFollowers) {
    return DistanceToClosestPlayer(e.x, e.y, withFollowers);
}

Ref<Sprite> PedestalImage(const String& itemName) {
    Ref<Sprite> image = Sprite::New(u"items/" + itemName);
    image->alpha = kPedestalAlpha;
    return image;
}

Ref<Bouncer> PedestalBouncer() {
    Ref<Bouncer> bouncer = New<Bouncer>();
    bouncer->New(-2.5f, 0.0f, 1.5f, 40);
    return bouncer;
}

bool ShowsPedestal(Enemy& e) { return e.IsVisible() && AnyPlayerHasMonocle(); }

}  // namespace ossar
