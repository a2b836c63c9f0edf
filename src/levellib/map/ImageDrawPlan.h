// The draws a new tile's images make on an empty cell, as counts. Room attempts make tens of
// thousands of pending tiles per floor whose image draws only pick images that are never made;
// when no observer sees the draws, such a tile steps the random source by its plan instead of
// forming each draw. The random state after the steps is the one the draws leave.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

// The generator states whose draw in [0, 10] is 7 or under: those below this one.
constexpr uint32_t kStatesOfLowRolls = (((uint32_t{8} << 24) + 10) / 11) << 8;

struct ImageDrawPlan {
    // Draws made whatever their values.
    uint8_t steps = 0;
    // The plain dirt variant: one draw more when the state after the steps is below this (their
    // last draw, in [0, 10], is 7 or under); 0 for none.
    uint32_t oneMoreBelow = 0;
    // The maps of steps - 1, steps and steps + 1 steps: each state that stepping leaves is reached
    // from the state before it directly, none waiting on another's multiplication.
    LcgSteps beforeLast, last, oneMore;
};

// Whether the floor image of the tileset has variants (drawn in [0, 1]).
constexpr bool HasFloorVariants(int32_t tileset) {
    switch (tileset) {
        case kTilesetZone3Hot:
        case kTilesetZone3Cold:
        case kTilesetZone4:
        case kTilesetBoss:
        case kTilesetZone5:
            return false;
        default:
            return true;
    }
}

namespace image_draw_plan_detail {
constexpr int32_t kTypes = kTilePipeLast + 2;  // kTileNone to kTilePipeLast
constexpr int32_t kTilesets = kTilesetZone5 + 1;
struct Table {
    ImageDrawPlan plans[kTypes][kTilesets];
};
extern const Table kTable;
}  // namespace image_draw_plan_detail

// The plan of a new tile of the type in the tileset, or null outside the known types and tilesets.
inline const ImageDrawPlan* ImageDrawPlanFor(int32_t type, int32_t tileset) {
    using namespace image_draw_plan_detail;
    if (static_cast<uint32_t>(type + 1) >= static_cast<uint32_t>(kTypes) ||
        static_cast<uint32_t>(tileset) >= static_cast<uint32_t>(kTilesets))
        return nullptr;
    return &kTable.plans[type + 1][tileset];
}

// Remembers one plan (or null) per type until told to forget: for a caller that makes many tiles
// whose plans cannot change in between.
class ImageDrawPlanMemo {
public:
    // The type's plan remembered since Forget(); null when none (or null) was remembered.
    const ImageDrawPlan* Known(int32_t type) const {
        const Entry* entry = entryOf(type);
        return entry && entry->era == era_ ? entry->plan : nullptr;
    }
    // Remembers resolve(type) unless the type's plan was remembered since Forget().
    template <class Resolve>
    void Learn(int32_t type, Resolve&& resolve) {
        Entry* entry = entryOf(type);
        if (entry && entry->era != era_) *entry = {era_, resolve(type)};
    }
    void Forget() {
        if (++era_ != 0) return;
        entries_.fill(Entry{});  // the count wrapped: no entry may match an old era
        era_ = 1;
    }

private:
    struct Entry {
        uint32_t era = 0;
        const ImageDrawPlan* plan = nullptr;
    };
    const Entry* entryOf(int32_t type) const {
        if (static_cast<uint32_t>(type + 1) >= entries_.size()) return nullptr;
        return &entries_[static_cast<size_t>(type + 1)];
    }
    Entry* entryOf(int32_t type) { return const_cast<Entry*>(std::as_const(*this).entryOf(type)); }

    std::array<Entry, image_draw_plan_detail::kTypes> entries_{};
    uint32_t era_ = 1;
};

// Steps the random source as the plan's draws would, each a draw that saves the seed first: the
// seed after the last draw and the seed before it as the saved one. A plan without draws changes
// nothing.
inline void StepByImageDrawPlan(const ImageDrawPlan& plan) {
    if (plan.steps == 0) return;
    RandomState& s = randomState();
    const uint32_t seed = static_cast<uint32_t>(s.randomSeed);
    const uint32_t before = plan.beforeLast(seed);
    const uint32_t after = plan.last(seed);
    // Whether the extra draw is made is as random as the draws: selected by a mask, not branched on.
    const uint32_t oneMore = 0u - static_cast<uint32_t>(after < plan.oneMoreBelow);
    s.savedRandomSeed = static_cast<int32_t>(before ^ ((before ^ after) & oneMore));
    s.randomSeed = static_cast<int32_t>(after ^ ((after ^ plan.oneMore(seed)) & oneMore));
}

}  // namespace ossar
