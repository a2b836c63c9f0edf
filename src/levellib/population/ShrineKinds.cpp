/*
 * Chooses which shrine a floor gets, or whether a trap chest takes its place. PlaceZoneShrine
 * first records the kinds already standing on the floor, then compares the floor with the one
 * drawn for the zone, and asks PickShrineKind for a kind. That function draws by weight and
 * rejects what the used kinds, the run flags or the caller exclude. The used kinds and the zone
 * floors live in the run state, so choices on one floor bind the later ones.
 */
#include "levellib/population/ShrineKinds.h"

#include <array>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/map/ShrinePlacement.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/WeightedPicker.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
constexpr int32_t kPicks = 200;
constexpr int32_t kChestOdds = 50;
constexpr int32_t kTrapChestLevel = 6;

// Indexed by shrine kind. The weights add up to 134, so chance with its 14 comes up in about one
// draw in ten; rhythm, no_return, phasing and pace have no share.
constexpr std::array<int32_t, kShrineKindCount> kOrdinaryWeights{12, 9, 13, 11, 0,  9,  13, 11,
                                                                 9,  0, 0,  0,  14, 11, 11, 11};
constexpr std::array<int32_t, kShrineKindCount> kAllZonesWeights{10, 9, 11, 9, 9, 7, 8, 9,
                                                                 6,  5, 5,  5, 8, 9, 9, 9};

// True only when every bit of the mask is clear.
bool flagsClear(int32_t mask) { return (runState().runFlags & mask) == 0; }

bool kindFitsRunFlags(int32_t kind) {
    switch (kind) {
        case kShrineBlood:
        case kShrinePeace:
            return flagsClear(0xD6);
        case kShrineRhythm:
            return flagsClear(0x200);
        case kShrineRisk:
            // One clear mask is enough: flags 0x80 still allow risk, and it takes both groups
            // together, such as 0x880, to bar it.
            return flagsClear(0x84) || flagsClear(0x800);
        case kShrineSacrifice:
            return flagsClear(0x40);
        case kShrineNoReturn:
        case kShrinePhasing:
        case kShrinePace:
            // Barred under all run flags, although the all-zones weights give these three 15 parts
            // of 128. Such a draw is spent and the pick is repeated.
            return false;
        case kShrinePain:
            return flagsClear(0x84);
        case kShrineUncertainty:
            return flagsClear(0xD6) || flagsClear(0x2000);
        default:
            return true;
    }
}

bool refusedByShriner(int32_t kind) {
    return kind == kShrineSacrifice || kind == kShrineChance || kind == kShrinePain;
}

int32_t shrineFloorOfZone() {
    RunState& run = runState();
    auto found = run.shrineFloors.find(run.currentZone);
    // The floor is drawn once per zone and remembered, so the floors of a zone are all compared
    // with the same number.
    if (found != run.shrineFloors.end()) return found->second;
    // On depth 1 of an all-zones run that is not a daily one, the range is 2..3 and floor 1 cannot
    // be the shrine floor.
    const int32_t lo = run.currentDepth == 1 && run.allZonesMode && !run.dailyMode ? 2 : 1;
    return run.shrineFloors[run.currentZone] = RandomIntInRange(lo, 3);
}

Ref<RNG> splitLevelRNG() {
    const Ref<RNG>& level = runState().levelRNG;
    // Without a level generator the shrine is given null.
    return level ? level->Split() : nullptr;
}
}  // namespace

bool IsShrineKindAllowed(int32_t kind) {
    if (kind == -1 || runState().shrinesSeen.count(kind) != 0) return false;
    return kindFitsRunFlags(kind);
}

void MarkLevelShrineKindsUsed() {
    for (const Ref<Entity>& entity : levelLists().shrines.ToArray())
        runState().shrinesSeen.insert(static_cast<const Shrine&>(*entity).kind);
}

int32_t PickShrineKind(bool forShriner, int32_t excludeA, int32_t excludeB) {
    const auto& weights = runState().allZonesMode ? kAllZonesWeights : kOrdinaryWeights;
    WeightedPicker picker;
    for (int32_t weight : weights) picker.Add(weight);
    for (int32_t pick = 0; pick < kPicks; ++pick) {
        const int32_t kind = picker.Pick(true);
        // A refused kind costs one of the 200 picks. Callers with nothing to exclude pass -1 and
        // -2, which match no kind.
        if (!IsShrineKindAllowed(kind) || kind == excludeA || kind == excludeB) continue;
        if (forShriner && refusedByShriner(kind)) continue;
        return kind;
    }
    // The exclusions do not apply to this fallback, so a caller may receive glass twice.
    return kShrineGlass;
}

Ref<Entity> PlaceZoneShrine() {
    // Done before the pick, so that a kind already standing on this floor is not chosen again.
    MarkLevelShrineKindsUsed();
    if (runState().currentLevel == shrineFloorOfZone()) {
        const Ref<Point> p = GetShrinePlacementPoint();
        // The cell is sought before the kind is drawn: a floor without space uses up no kind.
        if (!p) return nullptr;
        const int32_t kind = PickShrineKind(false, -1, -2);
        return New<Shrine>()->New(p->x, p->y, kind, splitLevelRNG(), false, false);
    }
    // Drawn only on floors other than the shrine floor, and the search for a cell starts only
    // after the draw succeeds.
    if (RandomIntInRange(1, kChestOdds) != 1) return nullptr;
    const Ref<Point> p = GetShrinePlacementPoint();
    if (!p) return nullptr;
    return New<TrapChest>()->New(p->x, p->y, kTrapChestLevel);
}

}  // namespace ossar
