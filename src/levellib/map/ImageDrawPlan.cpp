/*
 * Works out at compile time how many random draws the images of a new tile take, for each tile
 * type and tileset. planOf chooses the wall or floor rules, adds the draws of wired tiles and only
 * then derives the generator's step maps from the final count. The counts have to match the draws
 * made when the images are really formed, or the random state after a stepped tile would differ.
 */
#include "levellib/map/ImageDrawPlan.h"

namespace ossar {

namespace {
// A plan of the draws before the generator's maps are set.
constexpr ImageDrawPlan planOfDraws(uint8_t steps, uint32_t oneMoreBelow = 0) {
    ImageDrawPlan plan;
    plan.steps = steps;
    plan.oneMoreBelow = oneMoreBelow;
    return plan;
}

constexpr uint8_t floorVariantDraws(int32_t tileset) { return HasFloorVariants(tileset) ? 1 : 0; }

constexpr ImageDrawPlan dirtWallPlan(int32_t tileset) {
    switch (tileset) {
        case kTilesetZone5:
        case kTilesetZone4:
        case kTilesetZone2:
            return planOfDraws(2);  // a roll and the variant it chooses the range of
        case kTilesetZone3Hot:
        case kTilesetZone3Cold:
            return planOfDraws(1);
        default:
            return planOfDraws(2, kStatesOfLowRolls);  // variant, roll, and the flip when the roll is low
    }
}

// Floor types with an image of their own draw no floor variant.
constexpr bool hasOwnFloorImage(int32_t type) {
    switch (type) {
        case kTileStairs:
        case kTileShopFloor:
        case kTileWater:
        case kTileDeepWater:
        case kTileLockedStairs:
        case kTileNPCFloor:
        case kTileTar:
        case kTileMinibossStairs:
        case kTileHotCoal:
        case kTileIce:
        case kTileCrystal:
        case kTileGeyser:
        case kTileDiamond3Stairs:
        case kTileDiamond9Stairs:
        case kTileMagnetic:
        case kTileLava:
        case kTileRising:
        case kTileReceded:
            return true;
        default:
            return false;
    }
}

constexpr ImageDrawPlan wallPlan(int32_t type, int32_t tileset) {
    switch (type) {
        case kTileDirtWall:
        case kTileCorridorDirt:
        case kTileSoftDirtWall:
            return dirtWallPlan(tileset);
        case kTileBorder:
        case kTileBossWall:
            return planOfDraws(1);
        case kTileDoor:
        case kTileWiredDoor:
        case kTileLockedDoor:
        case kTileMetalDoor:
            return planOfDraws(floorVariantDraws(tileset));
        case kTileStoneWall:
            return planOfDraws(
                static_cast<uint8_t>(tileset == kTilesetBoss || tileset == kTilesetZone5 ? 1 : 0));
        case kTileCatacombWall:
            return planOfDraws(static_cast<uint8_t>(tileset == kTilesetZone5 ? 0 : 1));
        default:
            return planOfDraws(0);
    }
}

constexpr ImageDrawPlan floorPlan(int32_t type, int32_t tileset) {
    uint8_t steps = hasOwnFloorImage(type) ? 0 : floorVariantDraws(tileset);
    // Both types have their own floor image and start from 0, so they end at 2.
    if (type == kTileTar || type == kTileLava) steps += 2;  // the two animation phases
    return planOfDraws(steps);
}

constexpr ImageDrawPlan planOf(int32_t type, int32_t tileset) {
    // As unsigned, kTileNone (-1) is above 24 and takes the wall rules, whose default makes no
    // draws.
    ImageDrawPlan plan =
        static_cast<uint32_t>(type) > 24u ? wallPlan(type, tileset) : floorPlan(type, tileset);
    // This has to come before the step maps are built from the count. A wired door in a tileset
    // with floor variants has 1 + 2 = 3 steps.
    if (type == kTileWireFloor || type == kTileWiredDoor) plan.steps += 2;  // the flash image and countdown
    // With no steps, steps - 1u would wrap round; StepByImageDrawPlan returns early for such plans
    // and never uses their maps. oneMore is filled even when oneMoreBelow is 0, because the
    // stepping evaluates it before masking it out.
    if (plan.steps > 0) {
        plan.beforeLast = lcgStepsOf(plan.steps - 1u);
        plan.last = lcgStepsOf(plan.steps);
        plan.oneMore = lcgStepsOf(plan.steps + 1u);
    }
    return plan;
}
}  // namespace

namespace image_draw_plan_detail {
constinit const Table kTable = [] {
    Table table{};
    // Rows are shifted by one so that kTileNone lands in row 0, the same shift ImageDrawPlanFor
    // applies.
    for (int32_t type = kTileNone; type <= kTilePipeLast; ++type)
        for (int32_t tileset = 0; tileset < kTilesets; ++tileset)
            table.plans[type + 1][tileset] = planOf(type, tileset);
    return table;
}();
}  // namespace image_draw_plan_detail

}  // namespace ossar
