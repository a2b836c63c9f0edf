// One level request while Level::NewLevel serves it, shared with the special level codes.
#pragma once

#include <cstdint>

namespace ossar {

class LevelObject;

struct LevelRequest {
    int32_t level = 0;
    int32_t zone = 0;
    int32_t playerIndex = 0;
    bool forceLevelReset = false;
    const LevelObject* levelObject = nullptr;
    bool continueRun = false;
    // 1000 + the adjusted code; below 900 (unsigned) for the practice codes.
    int32_t levelNumber = 0;
    int32_t levelSeed = 0;
    bool allPlayersFlagged = false;

    bool IsPractice() const { return static_cast<uint32_t>(levelNumber) < 900u; }
};

// What a branch of the dispatch leaves to do.
enum class LevelOutcome {
    // A map was built or skipped: the tail runs.
    Tail,
    // The request ends here, without the tail.
    Ended,
};

// Codes handled before the seeding (character choice and the deathless start); true when the
// request ended.
bool HandleChainingCode(const LevelRequest& request);
// Run-start codes: true for -7, -9, -10, -50..-57, -59..-64.
bool IsRunStartCode(int32_t level);
// True for the run starts that take their seed from the seed text.
bool IsSpecialRunStartCode(int32_t level);
// The mode flag (and extra effect) of a run-start code.
void ApplyRunStartMode(const LevelRequest& request);
// The special codes of the dispatch (lobby, selection, practice, editor); false when the code is
// none of them.
bool HandleSpecialCode(LevelRequest& request, LevelOutcome& outcome);
// Codes -2 and -11 end here: the lobby, unless an editor or dungeon builds the given level.
void ServeLobby(LevelRequest& request);
// The practice codes: boss practice floors or training.
void ServePracticeCode(LevelRequest& request);
// The map rewrite of the code -57 mode.
void RewriteMapForCode57();
// The dance-pad starting kit of every player.
void GiveDancePadKit();
// The ordinary floor path: lobby, practice or the floor itself.
void ServeOrdinaryFloor(LevelRequest& request);
// Removes the last player of two or more.
void RemoveLastPlayer();

}  // namespace ossar
