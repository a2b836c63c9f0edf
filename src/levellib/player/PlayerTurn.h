// What the player turn update shares with the game controller's frame: the pop-up flag, the beat
// advance, the deferred level change with its stairs transition, and the shrine and beat-hold
// state the update reads. The library never runs the game loop, so only tests drive these.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/enemies/RenderableObject.h"
#include "levellib/runtime/Text.h"

namespace ossar {

struct PendingLevelChange {
    int32_t level = 0;
    int32_t zone = 0;
    int32_t player = 0;
    bool flag = false;
};

struct TurnStatics {
    bool popUpOpen = false;
    // The game controller moves to the next beat.
    bool beatAdvance = false;
    PendingLevelChange pendingLevelChange;
    // A deferred level change waits for the game controller's frame.
    bool transitionPending = false;
    // The cheapest sale price in the lobby, in diamonds.
    int32_t neededDiamonds = 0;
    // Set when a held beat is released after too long.
    std::array<bool, 2> beatHoldReleased{};
};

TurnStatics& turnStatics();
void ResetTurnStatics();

// The statistics that leaving the current floor reports, in order; runTimeMs is the run's play time.
std::vector<String> ExitStatistics(int32_t runTimeMs);

// The camera target of a deferred level change; the game controller's frame carries it out.
class StairsCallback final : public RenderableObject {};

}  // namespace ossar
