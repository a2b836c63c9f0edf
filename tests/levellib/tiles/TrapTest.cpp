/*
 * Checks what traps and other floor objects look like right after they are built, and a few rules
 * of the lists they join. DrawRecorder logs the range and result of random draws, so a test can
 * pin how many draws a constructor makes and in which order, not just the state it ends in.
 * Further tests cover lookup by cell, sort order, the texts for type and direction codes, and the
 * fading of a mound.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/map/Level.h"
#include "levellib/map/Rect.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/ABTeleportTrap.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/CrystalShards.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/MoleDirt.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Switch.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class TrapTest : public test::LevelTest {};

// With a wall on all four sides no drawn direction is open, so the constructor goes on drawing
// until the 499th and then settles for that result, although it faces a wall.
TEST_F(TrapTest, BounceTrapInAWalledCellDraws499Times) {
    test::DrawFloor({" # ", "#.#", " # "});
    DrawRecorder draws;
    Ref<BounceTrap> trap = New<BounceTrap>()->New(1, 1, -1);
    // An assertion rather than an expectation, because the next line reads the last draw and needs
    // the list to be filled.
    ASSERT_EQ(draws.draws().size(), 499u);
    EXPECT_EQ(trap->direction, draws.draws().back().result);
    EXPECT_EQ(trap->shownDirection, trap->direction);
}

// Direction -1 asks for a random one. All sides are open here, so the first draw is accepted and a
// second would be an error.
TEST_F(TrapTest, BounceTrapStopsAtTheFirstOpenSide) {
    test::DrawFloor({"...", "...", "..."});
    DrawRecorder draws;
    Ref<BounceTrap> trap = New<BounceTrap>()->New(1, 1, -1);
    EXPECT_EQ(draws.draws().size(), 1u);
    EXPECT_EQ(trap->sprite->imageName, u"traps/bouncetrap.png");
}

// Direction 9 draws a starting direction from 0 to 3 and then 0 or 1 for the way of spinning. A 0
// sets spinsOneWay, a 1 sets spinsOtherWay.
TEST_F(TrapTest, SpinningBounceTrapDrawsTwice) {
    for (int32_t seed = 1; seed < 12; ++seed) {
        // The expectations below follow the recorded second draw, so a seed may lead to either way
        // of spinning.
        test::RandomStateGuard guard(seed, -1);
        DrawRecorder draws;
        Ref<BounceTrap> trap = New<BounceTrap>()->New(0, 0, 9);
        ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {0, 1}}));
        const bool oneWay = draws.draws()[1].result == 0;
        EXPECT_EQ(trap->spinsOneWay, oneWay);
        EXPECT_EQ(trap->spinsOtherWay, !oneWay);
        // Only the one-way spinner exports as 9 again; the other exports the direction it drew, so
        // the two are not told apart by shownDirection or image but by this value and the flags.
        EXPECT_EQ(trap->ExportedDirection(), oneWay ? 9 : trap->direction);
        EXPECT_EQ(trap->sprite->imageName, u"traps/bouncetrap.png");
    }
}

TEST_F(TrapTest, FixedBounceDirectionsDrawNothing) {
    DrawRecorder draws;
    EXPECT_EQ(New<BounceTrap>()->New(0, 0, 5)->sprite->imageName, u"traps/diagonal_bouncetrap.png");
    EXPECT_EQ(New<BounceTrap>()->New(0, 0, 8)->sprite->imageName, u"traps/bouncetrap_omni.png");
    Ref<BounceTrap> omni = New<BounceTrap>()->NewOmni(1, 1);
    EXPECT_EQ(omni->direction, 8);
    EXPECT_TRUE(omni->sprite->depthFlag);
    // The omni trap sets depthFlag and carries -995 in depth itself. ABTeleportTrap, tested
    // further down, leaves the flag clear and carries the same number in depthOffset.
    EXPECT_EQ(omni->sprite->depth, -995.0f);
    EXPECT_TRUE(draws.draws().empty());
}

// Two traps may share a cell, and the older one answers the lookup. Once it dies it leaves the
// list, so the same lookup falls through to the second.
TEST_F(TrapTest, TrapAtGivesTheFirstCreated) {
    Ref<SpikeTrap> first = New<SpikeTrap>()->New(2, 3);
    New<SpikeTrap>()->New(2, 3);
    EXPECT_EQ(Trap::GetTrapAt(2, 3), first);
    EXPECT_EQ(Trap::GetTrapAt(3, 2), nullptr);
    first->Die();
    EXPECT_NE(Trap::GetTrapAt(2, 3), nullptr);
    EXPECT_EQ(levelLists().traps.Count(), 1);
}

TEST_F(TrapTest, RegistrationKeepsStartPositionsAtOrigin) {
    Ref<SpikeTrap> trap = New<SpikeTrap>()->New(4, 5);
    EXPECT_EQ(std::make_tuple(trap->x, trap->y, trap->kind), std::make_tuple(4, 5, int32_t{kTrapSpike}));
    // Only x and y take the cell on creation. The last and initial positions stay at 0, so they
    // can't be read as the place where the trap was made.
    EXPECT_EQ(std::make_tuple(trap->lastX, trap->lastY, trap->initialX, trap->initialY),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(std::make_pair(trap->spriteXOffset, trap->spriteYOffset), std::make_pair(-4.0f, 11.0f));
    Ref<ABTeleportTrap> ab = New<ABTeleportTrap>()->New(0, 0);
    EXPECT_EQ(ab->kind, kTrapTeleport);
    EXPECT_FALSE(ab->sprite->depthFlag);
    EXPECT_EQ(ab->sprite->depthOffset, -995.0f);
    Ref<TravelRune> rune = New<TravelRune>()->New(1, 1, 7, 8, 3);
    EXPECT_TRUE(rune->triggersEveryone);
    EXPECT_EQ(std::make_tuple(rune->destinationX, rune->destinationY, rune->runeType),
              std::make_tuple(7, 8, 3));
    Ref<FireTrap> fire = New<FireTrap>()->New(1, 2, 2, false);
    EXPECT_EQ(fire->direction, 2);
    EXPECT_EQ(fire->sprite->depthOffset, 10.0f);
}

TEST_F(TrapTest, Names) {
    EXPECT_EQ(TrapTypeToString(11), u"AB Teleport Trap");
    EXPECT_EQ(TrapTypeToString(10), u"Wall Pig");
    // An unknown type code is written into the text, whereas direction codes outside the known
    // range, -1 below and 10 above, both give the same plain word.
    EXPECT_EQ(TrapTypeToString(0), u"Unknown trap (0)");
    EXPECT_EQ(TrapTypeToString(-7), u"Unknown trap (-7)");
    EXPECT_EQ(BounceTrapDirectionToString(-1), u"None");
    EXPECT_EQ(BounceTrapDirectionToString(10), u"None");
    EXPECT_EQ(BounceTrapDirectionToString(9), u"Spin");
    EXPECT_EQ(BounceTrapDirectionToString(4), u"Down Right");
}

TEST_F(TrapTest, SwitchesStayOnTheTrapListAndLight) {
    Ref<Switch> a = New<Switch>()->New(0, 0, 3, nullptr);
    Ref<Switch> b = New<Switch>()->New(1, 0, 3, a);
    // The constructor links b to a but can't link back, as b did not exist when a was made; the
    // other half of the pair is set by hand.
    a->partner = b;
    EXPECT_EQ(b->partner.get(), a);
    EXPECT_TRUE(levelLists().lights.Contains(a.get()));
    EXPECT_EQ(levelLists().switches.Count(), 2);
    // Die leaves a switch alone: it is neither marked deleted nor taken off the list, unlike the
    // spike trap above.
    a->Die();
    EXPECT_FALSE(a->deleted);
    EXPECT_EQ(Trap::GetTrapAt(0, 0), a);
}

TEST_F(TrapTest, TrapListSortPutsFireThenBounceThenTeleport) {
    // The four are created in exactly the reverse of the expected order and on one cell, so
    // neither age nor position can produce the result.
    Ref<SpikeTrap> spike = New<SpikeTrap>()->New(0, 0);
    Ref<ABTeleportTrap> teleport = New<ABTeleportTrap>()->New(0, 0);
    Ref<BounceTrap> bounce = New<BounceTrap>()->New(0, 0, 0);
    Ref<FireTrap> fire = New<FireTrap>()->New(0, 0, 0, false);
    levelLists().traps.Sort(true);
    EXPECT_EQ(levelLists().traps.ToArray(), (std::vector<Ref<Trap>>{fire, bounce, teleport, spike}));
}

TEST_F(TrapTest, RandomPointIncludesBothEnds) {
    DrawRecorder draws;
    // The last two arguments are extents added to the start, and both ends count: x = 3 with
    // extent 0 draws from 3 to 3. Even a single possible point costs two draws, x before y, which
    // keeps the random sequence in step.
    const Ref<Point> p = Rect(3, -2, 0, 0).RandomPoint();
    EXPECT_EQ(std::make_pair(p->x, p->y), std::make_pair(3, -2));
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {-2, -2}}));
    draws.clear();
    Rect(0, 0, 1, 1).RandomPoint();
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 1}}));
}

TEST_F(TrapTest, MoundFadesAndDiesInThe95thUpdateAfterRelease) {
    Ref<MoleDirt> mound = New<MoleDirt>()->New(1, 1);
    EXPECT_EQ(mound->sprite->depth, -997.0f);
    // Before Release a Fade call changes nothing, so the count of updates begins at the release
    // and not at creation.
    mound->Fade();
    EXPECT_EQ(mound->releaseUpdates, 0);
    mound->Release();
    // Alpha is still 1 after update 35 and already 0 after update 36. The mound then stays on,
    // invisible but not deleted, up to and including update 94.
    for (int update = 1; update <= 94; ++update) {
        mound->Fade();
        ASSERT_FALSE(mound->deleted) << update;
        if (update == 35) {
            EXPECT_EQ(mound->sprite->alpha, 1.0f);
        } else if (update == 36) {
            EXPECT_EQ(mound->sprite->alpha, 0.0f);
        }
    }
    mound->Fade();
    EXPECT_TRUE(mound->deleted);
}

TEST_F(TrapTest, CrystalShardsJoinTheirList) {
    Ref<CrystalShards> shards = New<CrystalShards>()->New(2, 2);
    EXPECT_TRUE(levelLists().crystalShards.Contains(shards.get()));
    EXPECT_EQ(shards->sprite->depthOffset, -19.0f);
}

}  // namespace
}  // namespace ossar
