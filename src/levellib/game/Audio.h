// The beat clock: beat times of the song, the song position and the beat numbers built on them.
// No song plays in the library, so the beat table stays empty; every question still answers
// without reading outside the table or dividing by zero.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/runtime/Text.h"

namespace ossar {

struct BeatClock {
    std::vector<int32_t> beats;
    int32_t cachedPosition = -1;
    int32_t cacheFrame = -1;
    bool looping = false;
    int32_t loopCount = 0;
    int32_t songLength = 0;
    int32_t fixedBeat = -64;
    bool videoLatencyFlag = false;
    bool fixedBeatMoved = false;
    int32_t levelBeatCounter = 0;
    int32_t pendingEnemyMoves = 0;
    int32_t secondPending = 0;
    std::array<int32_t, 4> playerBeats{};
    int32_t perMapIndex = -1;
};

BeatClock& beatClock();
void ResetBeatClock();

class Audio {
public:
    static constexpr int32_t kNoFixedBeat = -64;

    static int32_t GetSongPosition();
    static int32_t GetBeatIndexFromNow(int32_t offset);
    static int32_t GetMsToBeat(int32_t beat);
    static int32_t GetCurrentBeatNumber(int32_t offset);
    static int32_t GetCurrentBeatNumberCached(int32_t offset, bool useFixed);
    static int32_t GetClosestBeatNum();
    static int32_t GetClosestBeatNumEx(bool useFixed);
    static int32_t GetMsToClosestBeat();
    static int32_t GetDistanceToClosestBeat();
    static int32_t GetCurrentBeatLength();
    static float GetBeatFraction();
    static float GetClosestBeatFraction();
    static bool IsInBeatWindow(float low, float high);
    static bool IsNearerPreviousBeat();
    static int32_t GetMsToBeatFromNow(int32_t offset);
    static bool HasSongEnded();
    static bool IsPastLastBeat() { return HasSongEnded(); }

    static void ClearFixedBeat() { beatClock().fixedBeat = kNoFixedBeat; }
    static void SetFixedBeat(int32_t value) { beatClock().fixedBeat = value; }
    static void StartFixedBeat() { beatClock().fixedBeat = 1; }
    static bool HasFixedBeat() { return beatClock().fixedBeat != kNoFixedBeat; }
    static int32_t GetFixedBeat() { return beatClock().fixedBeat; }
    static int32_t AdvanceFixedBeat();
    static int32_t GetBeatNumberOrFixed(int32_t offset, bool useFixed);

    // Front-end members that do nothing or answer their zero value.
    static void Init() {}
    static void PlayGameSound(const String&, int32_t, float) {}
    static void Update(bool) {}
    static void PauseSong(bool) {}
    static void PlayGameSoundAt(const String&, int32_t, int32_t, bool, int32_t, bool) {}
    static void PlayGameSoundAt(const String&, int32_t, int32_t, int32_t, bool, int32_t, bool, float) {}
    static void UpdateNumLoops() {}
    static bool DoingBonewaltzerTransition() { return false; }
    static bool IsBeatAnimTime(bool, bool) { return false; }
    static void StartBonewaltzerTransition(void*) {}
    static int32_t GetBeatAnimFrame2() { return 0; }
    static void ModifyMusicSpeed(float) {}
    static int32_t GetBeatAnimFrame3() { return 0; }
};

}  // namespace ossar
