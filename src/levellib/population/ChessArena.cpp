// Boss 3: the chess floor, a back row of pieces and a row of pawns with staggered move delays.
#include <array>
#include <cstdlib>

#include "levellib/enemies/Bishop.h"
#include "levellib/enemies/King.h"
#include "levellib/enemies/Knight.h"
#include "levellib/enemies/Pawn.h"
#include "levellib/enemies/Queen.h"
#include "levellib/enemies/Rook.h"
#include "levellib/game/RunState.h"
#include "levellib/population/BossArenas.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"deepblues", -4, -15, 9, 9, 6, -3, 4, -14, -7};
constexpr int32_t kBackRow = -14;
constexpr int32_t kPawnRow = -13;

// The braces in pieceLevels fill these fields by position, so their order is part of the code: {1,
// 1, 1, 2, 1, 1} raises only the king.
struct PieceLevels {
    int32_t rooks = 1;
    int32_t bishops = 1;
    int32_t leftKnight = 1;
    int32_t king = 1;
    int32_t rightKnight = 1;
    int32_t queen = 1;
};

// Below depth 2 every piece is level 1. Depth 2 draws one of three mixes, in all of which the
// queen is level 2 and the king level 1. The draw is made only at that depth, so other depths use
// one random number fewer.
PieceLevels pieceLevels(int32_t depth) {
    if (depth < 2) return {};
    if (depth == 2) {
        switch (RandomIntInRange(0, 2)) {
            case 0:
                return {2, 1, 2, 1, 1, 2};
            case 1:
                return {1, 2, 1, 1, 2, 2};
            default:
                return {1, 1, 2, 1, 2, 2};
        }
    }
    if (depth == 3) return {1, 1, 1, 2, 1, 1};
    if (depth == 4) return {1, 1, 2, 2, 2, 2};
    return {2, 2, 2, 2, 2, 2};
}

template <class Kind>
Ref<Enemy> piece(int32_t x, int32_t level, int32_t delay) {
    Ref<Enemy> made = ossar::New<Kind>()->New(x, kBackRow, level);
    made->moveDelay = delay;
    return made;
}
}  // namespace

void CreateBossBattle3() {
    const Point torches[] = {{-2, -6}, {2, -6}, {-1, -15}, {3, -15}, {-4, -13}, {-4, -9}, {5, -12}, {5, -8}};
    BuildArena(kArena, torches);
    // The usual delays are 4 and 6 for the knights, with e adding 1 to each pawn. One time in nine
    // the knights get 1 and 6, on either side, and e becomes 2.
    int32_t e = 1;
    int32_t knightLeft = 4;
    int32_t knightRight = 6;
    if (RandomIntInRange(0, 8) == 0) {
        const bool flipped = RandomIntInRange(0, 1) == 1;
        e = 2;
        knightLeft = flipped ? 6 : 1;
        knightRight = flipped ? 1 : 6;
    }
    const int32_t v = RandomIntInRange(0, 1);
    const int32_t depth = runState().currentDepth;
    const PieceLevels levels = pieceLevels(depth);
    // piece returns the base type, so the cast is needed to reach flagA, which is set on the left
    // rook alone.
    auto rook = std::static_pointer_cast<Rook>(piece<Rook>(-3, levels.rooks, 8));
    rook->flagA = true;
    piece<Knight>(-2, levels.leftKnight, knightLeft);
    piece<Bishop>(-1, levels.bishops, 4);
    piece<King>(0, levels.king, 8);
    piece<Queen>(1, levels.queen, 6);
    piece<Bishop>(2, levels.bishops, 6);
    piece<Knight>(3, levels.rightKnight, knightRight);
    piece<Rook>(4, levels.rooks, 8);
    const int32_t d = RandomIntInRange(0, 7);
    for (int32_t x = -3; x <= 4; ++x) {
        Ref<Pawn> pawn = ossar::New<Pawn>()->New(x, kPawnRow, depth <= 2 ? 1 : 2);
        // Over the eight columns the remainder takes each value from 0 to 7 once, so no two pawns
        // share a delay. With d = 2 and x = 4 it is 1: v = 0 gives 1 + e, and v = 1 gives 6 + e.
        const int32_t g = (v == 1 ? 7 : 0) - ((d + x + 3) % 8);
        pawn->moveDelay = std::abs(g) + e;
    }
    PlaceHarderBossMinibosses(-3, 0, 3, 0);
    HoldForBossFight();
}

}  // namespace ossar
