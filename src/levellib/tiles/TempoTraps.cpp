// Speed-up and slow-down traps: a tempo change over a fixed run of beats after a player steps on.
#include <algorithm>

#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"
#include "levellib/tiles/SlowDownTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"

namespace ossar {

namespace {
// The beats (after the start) at which the change is fully in, starts to leave and is gone.
struct TempoRamp {
    int32_t fullFrom;
    int32_t leaveFrom;
    int32_t goneAt;
    float extreme;
};

constexpr TempoRamp kSpeedUp{2, 18, 20, 1.125f};
constexpr TempoRamp kSlowDown{1, 13, 14, 0.875f};

// The music speed `beats` beats after the start: in linearly, held, out linearly.
float rampSpeed(const TempoRamp& ramp, int64_t beats) {
    const double change = static_cast<double>(ramp.extreme) - 1.0;
    double share = 1.0;
    if (beats < ramp.fullFrom) share = static_cast<double>(std::max<int64_t>(beats, 0)) / ramp.fullFrom;
    if (beats >= ramp.leaveFrom)
        share = static_cast<double>(ramp.goneAt - beats) / static_cast<double>(ramp.goneAt - ramp.leaveFrom);
    return static_cast<float>(1.0 + change * std::clamp(share, 0.0, 1.0));
}

// Runs the tempo change until its last beat has passed.
void followRamp(const TempoRamp& ramp, int32_t& startBeat, float& musicSpeed, bool& triggered) {
    if (startBeat == -1) return;
    const int64_t beats = static_cast<int64_t>(Audio::GetCurrentBeatNumber(0)) - startBeat;
    if (beats > ramp.goneAt) {
        startBeat = -1;
        musicSpeed = 1.0f;
        return;
    }
    musicSpeed = rampSpeed(ramp, beats);
    Audio::ModifyMusicSpeed(musicSpeed);
    triggered = false;
}
}  // namespace

void SpeedUpTrap::Trigger(Entity* entity) {
    auto* player = dynamic_cast<Player*>(entity);
    if (!player) return;
    if (!player->HasItem(u"head_spiked_ears") && startBeat == -1) {
        const GameStatics& statics = gameStatics();
        if (!(statics.replayPlaying && statics.replaySpeed != 1.0f)) {
            musicSpeed = 1.0f;
            startBeat = Audio::GetCurrentBeatNumber(0);
        }
    }
    Trap::Trigger(entity);
}

void SpeedUpTrap::Update() {
    followRamp(kSpeedUp, startBeat, musicSpeed, triggered);
    Trap::Update();
}

void SlowDownTrap::Update() {
    followRamp(kSlowDown, startBeat, musicSpeed, triggered);
    Trap::Update();
}

}  // namespace ossar
