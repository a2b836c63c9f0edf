#include <gtest/gtest.h>

#include "levellib/map/ImageDrawPlan.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class ImageDrawPlanTest : public test::LevelTest {};

struct SourceState {
    int32_t seed;
    int32_t saved;
    bool operator==(const SourceState&) const = default;
};

SourceState now() { return {randomState().randomSeed, randomState().savedRandomSeed}; }

// A saved seed left over from an earlier draw: a plan without draws must keep it.
constexpr int32_t kEarlierSaved = 77;

SourceState afterNewTile(int32_t seed, int32_t type, int32_t tileset) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    New<Tile>()->New(0, 0, type, tileset);
    const SourceState state = now();
    DeletePreviousMap();
    return state;
}

SourceState afterPlan(int32_t seed, const ImageDrawPlan& plan) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    StepByImageDrawPlan(plan);
    return now();
}

SourceState afterPendingTile(int32_t seed, int32_t type, int32_t tileset) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    Tile::NewPending(0, 0, type, tileset);
    const SourceState state = now();
    CleanUpPendingTiles();
    return state;
}

// Every type in every tileset, over seeds that take both branches of the plain dirt variant and
// the two-step variants: the plan leaves the state a new tile's image draws leave, and an
// unobserved pending tile steps by it.
TEST_F(ImageDrawPlanTest, StepsLeaveTheStateOfTheNewTilesDraws) {
    for (int32_t type = kTileNone; type <= kTilePipeLast; ++type)
        for (int32_t tileset = 0; tileset <= kTilesetZone5; ++tileset) {
            const ImageDrawPlan* plan = ImageDrawPlanFor(type, tileset);
            ASSERT_NE(plan, nullptr) << "type " << type << " tileset " << tileset;
            for (int32_t seed = 1; seed <= 16; ++seed) {
                const SourceState drawn = afterNewTile(seed * 7919, type, tileset);
                EXPECT_EQ(afterPlan(seed * 7919, *plan), drawn) << "type " << type << " tileset " << tileset;
                EXPECT_EQ(afterPendingTile(seed * 7919, type, tileset), drawn)
                    << "type " << type << " tileset " << tileset;
            }
        }
}

TEST_F(ImageDrawPlanTest, NoPlanOutsideTheKnownTypesAndTilesets) {
    const std::pair<int32_t, int32_t> outside[] = {
        {kTileNone - 1, 0}, {kTilePipeLast + 1, 0}, {kTileFloor, -1}, {kTileFloor, kTilesetZone5 + 1}};
    for (const auto& [type, tileset] : outside) EXPECT_EQ(ImageDrawPlanFor(type, tileset), nullptr);
}

TEST_F(ImageDrawPlanTest, ObservedPendingTilesMakeEachDraw) {
    test::DrawRecorder recorder;
    test::RandomStateGuard guard(5, -1);
    Tile::NewPending(0, 0, kTileCorridorDirt, kTilesetCrypt);
    EXPECT_GE(recorder.draws().size(), 2u);
    CleanUpPendingTiles();
}

}  // namespace
}  // namespace ossar
