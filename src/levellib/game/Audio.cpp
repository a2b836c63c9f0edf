/*
 * Answers timing questions from one shared BeatClock. GetSongPosition refreshes a cached position
 * in milliseconds, GetBeatIndexFromNow looks up the next beat for it, and GetCurrentBeatNumber
 * adds the loops already played; distances, lengths and fractions build on these. A fixed beat,
 * once set, takes the place of the looked-up index for callers that pass useFixed. Queries may
 * refresh the position cache, so they are not free of side effects.
 */
#include "levellib/game/Audio.h"

#include <cstdlib>

#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"

namespace ossar {

BeatClock& beatClock() {
    static BeatClock clock;
    return clock;
}

// Assigns over the existing object, so references obtained from beatClock() stay valid and see the
// default values.
void ResetBeatClock() { beatClock() = BeatClock(); }

namespace {
int32_t tableLength() { return static_cast<int32_t>(beatClock().beats.size()); }

int32_t position() {
    // Reuses the position within a frame, so several queries in that frame measure from the same
    // moment.
    const BeatClock& clock = beatClock();
    return clock.cacheFrame == gameStatics().frameCounter ? clock.cachedPosition : Audio::GetSongPosition();
}

// During a replay the setting is not read and counts as 0, so local latency settings cannot shift
// the beats.
int32_t latencySetting(int32_t (*read)()) { return gameStatics().replayPlaying ? 0 : read(); }

// Subtracts as unsigned because signed overflow is undefined: INT32_MIN minus 1 wraps to
// INT32_MAX.
int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// INT32_MIN has no positive counterpart in 32 bits, so it is answered with INT32_MAX.
int32_t magnitude(int32_t value) { return value == INT32_MIN ? INT32_MAX : std::abs(value); }

// The nearer of beats c - 1 and c; a tie keeps c.
bool previousIsNearer(int32_t c) {
    return magnitude(Audio::GetMsToBeat(c - 1)) < magnitude(Audio::GetMsToBeat(c));
}
}  // namespace

int32_t Audio::GetSongPosition() {
    BeatClock& clock = beatClock();
    if (clock.videoLatencyFlag) GameData::GetVideoLatency();
    const int64_t x = 0 - static_cast<int64_t>(latencySetting(&GameData::GetAudioLatency)) -
                      latencySetting(&GameData::GetAutocalibration);
    // The position moves only forward, except that a looping song accepts a drop of more than
    // 10000 ms as a restart. With 12000 cached and x at 1000, a looping clock takes 1000 and
    // another keeps 12000.
    if (x > clock.cachedPosition || (clock.looping && clock.cachedPosition > x + 10000))
        clock.cachedPosition = static_cast<int32_t>(x < INT32_MIN ? INT32_MIN : x);
    clock.cacheFrame = gameStatics().frameCounter;
    return clock.cachedPosition;
}

// With an empty table the answer is -1 from now on and 0 before now, looping or not.
int32_t Audio::GetBeatIndexFromNow(int32_t offset) {
    const BeatClock& clock = beatClock();
    const int32_t n = tableLength();
    const int32_t pos = position();
    // Counts beats at or before the position, which requires an ascending table. With beats 0,
    // 500, 1000 and position 600, j is 2, the next beat. Offset 1 then gives 3, which wraps to 0
    // when looping and otherwise stays at 2.
    int32_t j = 0;
    while (j < n && clock.beats[static_cast<size_t>(j)] <= pos) ++j;
    const int64_t c = static_cast<int64_t>(offset) + j;
    if (c >= n) {
        if (clock.looping && n > 0) return static_cast<int32_t>(c % n);
        return n - 1;
    }
    return c < 0 ? 0 : static_cast<int32_t>(c);
}

// With an empty table there is no beat to measure to: 0.
int32_t Audio::GetMsToBeat(int32_t beat) {
    const BeatClock& clock = beatClock();
    const int32_t n = tableLength();
    if (n == 0) return 0;
    int32_t k = beat < 0 ? 0 : beat;
    if (k >= n) k = clock.looping ? k % n : n - 1;
    const int32_t d = wrapSub(clock.beats[static_cast<size_t>(k)], position());
    if (!clock.looping || d == 0) return d;
    // Measures the same beat across the loop point and keeps the shorter way. In a song of 10000
    // ms at position 9900, a beat at 200 has d = -9700 but across = 300, so 300 is returned.
    const int32_t across = d < 0 ? static_cast<int32_t>(static_cast<int64_t>(d) + clock.songLength)
                                 : wrapSub(d, clock.songLength);
    return magnitude(across) <= magnitude(d) ? across : d;
}

namespace {
// b plus the loops played so far, within 0 .. INT32_MAX. A looping song that has looped counts
// from the beat index of now, so the offset reaches across the loop point.
int32_t withLoops(int64_t b, int64_t bNow, int32_t offset) {
    const BeatClock& clock = beatClock();
    // With 8 beats, 2 loops played, bNow 7 and offset 3, b becomes 10 and the number 26. The
    // wrapped index 2 would have given 18, a step backwards.
    if (clock.looping && clock.loopCount > 0) b = bNow + offset;
    const int64_t number = b + static_cast<int64_t>(clock.loopCount) * tableLength();
    if (number < 0) return 0;
    return number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
}
}  // namespace

int32_t Audio::GetCurrentBeatNumber(int32_t offset) {
    return withLoops(GetBeatIndexFromNow(offset), GetBeatIndexFromNow(0), offset);
}

int32_t Audio::GetCurrentBeatNumberCached(int32_t offset, bool useFixed) {
    if (useFixed && HasFixedBeat()) return withLoops(GetFixedBeat(), GetFixedBeat(), offset);
    return GetCurrentBeatNumber(offset);
}

int32_t Audio::GetClosestBeatNum() { return GetClosestBeatNumEx(true); }

int32_t Audio::GetClosestBeatNumEx(bool useFixed) {
    if (useFixed && HasFixedBeat()) return GetFixedBeat();
    // At beat 0 both distances are measured to beat 0, because GetMsToBeat clamps -1, and the tie
    // keeps c.
    const int32_t c = GetCurrentBeatNumberCached(0, useFixed);
    return previousIsNearer(c) ? GetCurrentBeatNumberCached(-1, useFixed) : c;
}

int32_t Audio::GetMsToClosestBeat() {
    const int32_t a = GetCurrentBeatNumber(0);
    return magnitude(GetMsToBeat(a)) > magnitude(GetMsToBeat(a - 1)) ? GetMsToBeat(a - 1) : GetMsToBeat(a);
}

int32_t Audio::GetDistanceToClosestBeat() {
    const int32_t a = GetCurrentBeatNumber(0);
    const int32_t previous = magnitude(GetMsToBeat(a - 1));
    const int32_t current = magnitude(GetMsToBeat(a));
    return previous < current ? previous : current;
}

int32_t Audio::GetCurrentBeatLength() {
    const int32_t a = GetCurrentBeatNumber(0);
    // The position cancels out: 400 ms to the next beat and -100 to the previous give 500. Zero
    // becomes 1 because the fraction methods divide by this.
    const int32_t length = wrapSub(GetMsToBeat(a), GetMsToBeat(a - 1));
    return length == 0 ? 1 : length;
}

float Audio::GetBeatFraction() {
    const int32_t a = GetCurrentBeatNumber(0);
    // The share of the beat still to come: 400 of 500 ms left gives 0.8. Exactly on a beat the
    // quotient is 1 and is returned as 0.
    const float quotient = static_cast<float>(GetMsToBeat(a)) / static_cast<float>(GetCurrentBeatLength());
    return quotient >= 1.0f ? 0.0f : quotient;
}

float Audio::GetClosestBeatFraction() {
    BeatClock& clock = beatClock();
    clock.videoLatencyFlag = true;
    const float fraction =
        static_cast<float>(GetDistanceToClosestBeat()) / static_cast<float>(GetCurrentBeatLength());
    clock.videoLatencyFlag = false;
    return fraction;
}

bool Audio::IsInBeatWindow(float low, float high) {
    const float r = GetClosestBeatFraction();
    if (low <= high) return low <= r && r < high;
    return r >= high;
}

bool Audio::IsNearerPreviousBeat() {
    return magnitude(GetMsToBeat(GetCurrentBeatNumber(-1))) < magnitude(GetMsToBeat(GetCurrentBeatNumber(0)));
}

int32_t Audio::GetMsToBeatFromNow(int32_t offset) { return GetMsToBeat(GetCurrentBeatNumber(offset)); }

// With an empty table no song has ended.
bool Audio::HasSongEnded() {
    const BeatClock& clock = beatClock();
    if (clock.beats.empty()) return false;
    // The empty check must come first, since back() needs an element. At exactly the last beat the
    // song has not ended.
    return clock.beats.back() < position();
}

int32_t Audio::AdvanceFixedBeat() {
    BeatClock& clock = beatClock();
    if (clock.fixedBeat != kNoFixedBeat)
        clock.fixedBeat = static_cast<int32_t>(static_cast<uint32_t>(clock.fixedBeat) + 1u);
    return clock.fixedBeat;
}

int32_t Audio::GetBeatNumberOrFixed(int32_t offset, bool useFixed) {
    // Neither answer includes played loops, unlike GetCurrentBeatNumberCached.
    if (useFixed && HasFixedBeat()) return GetFixedBeat();
    return GetBeatIndexFromNow(offset);
}

}  // namespace ossar
