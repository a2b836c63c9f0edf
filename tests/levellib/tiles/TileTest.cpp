/*
 * Tests the tile class on its own: what construction leaves in its members, which type numbers
 * count as walls, doors or floors, which random draws choose a wall image, and what dying does to
 * the floor lists. Many tests use bare tiles that are on no map; those that ask by position draw
 * or put real ones first. The construction tests compare two objects built over differently filled
 * memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class TileTest : public test::LevelTest {
protected:
    // The tile is not placed on the map. A door beat of -1 means closed; another value makes a
    // metal door open.
    static Ref<Tile> tile(int32_t type, int32_t doorOpenBeat = -1) {
        Ref<Tile> made = New<Tile>();
        made->type = type;
        made->doorOpenBeat = doorOpenBeat;
        return made;
    }
};

// A T made in storage first filled with the byte.
template <class T>
class MadeOver {
public:
    // The fill comes before construction, so a member the constructor leaves alone still shows the
    // fill byte.
    explicit MadeOver(unsigned char fill) {
        std::memset(storage_, fill, sizeof storage_);
        object_ = std::construct_at(reinterpret_cast<T*>(storage_));
    }
    // The object lives in the array member, so its destructor is called by hand and no memory is
    // released.
    ~MadeOver() { std::destroy_at(object_); }
    MadeOver(const MadeOver&) = delete;
    MadeOver& operator=(const MadeOver&) = delete;
    const T& operator*() const { return *object_; }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    // Points into this object's own storage, so a copy would point at the wrong one; copying is
    // deleted.
    T* object_;
};

template <class Object, class Member>
void expectSameMember(const Object& a, const Object& b, Member member, int32_t number) {
    // The number is the position in the argument list, counted from 0, and the way to find the
    // failing member.
    EXPECT_EQ(a.*member, b.*member) << "member " << number;
}

// Each member is the same in a T made over zeroes and one made over other bytes: no plain member
// takes what its memory held before (a reused pool block).
template <class T, class... Members>
void expectMadeAlikeOverAnyBytes(Members... members) {
    // An int32_t left unset would read 0 in the first object and 0xA5A5A5A5 in the second.
    const MadeOver<T> overZeroes(0x00);
    const MadeOver<T> overOthers(0xA5);
    // The fold over the comma operator runs from left to right, which keeps the numbers in step
    // with the list.
    int32_t number = 0;
    (expectSameMember(*overZeroes, *overOthers, members, number++), ...);
}

TEST_F(TileTest, NewTilesAndSpritesTakeOnlyTheirOwnValues) {
    using R = RenderableObject;
    // The members are listed by hand, so a new one is checked only once it is added here. The base
    // class members are reached through the tile as well.
    expectMadeAlikeOverAnyBytes<Tile>(
        &R::markedToDie, &R::deleted, &R::leavingLists, &R::x, &R::y, &R::lightInner, &R::lightOuter,
        &R::lastX, &R::lastY, &R::blocks, &R::persistent, &R::isPlayer, &R::lightFalloff, &R::isLightSource,
        &R::collides, &R::enemyMark, &R::brightness, &R::width, &R::height, &R::crateLike, &R::isNPC);
    expectMadeAlikeOverAnyBytes<Tile>(
        &Tile::type, &Tile::tileset, &Tile::doorOpenBeat, &Tile::torchLevel, &Tile::digResistance,
        &Tile::contents, &Tile::revealed, &Tile::indestructible, &Tile::isStone, &Tile::hasFloorImage,
        &Tile::cracked, &Tile::tileValue, &Tile::stepTrigger, &Tile::lightMemoFrame, &Tile::lightValue,
        &Tile::animPhaseA, &Tile::animPhaseB, &Tile::flashFrames, &Tile::flashCountdown,
        &Tile::torchInnerRadius, &Tile::torchOuterRadius, &Tile::torchOffsetX, &Tile::torchOffsetY,
        &Tile::isWallTorch, &Tile::hitTrigger, &Tile::carriedFlag, &Tile::destroyTrigger, &Tile::sideFlags,
        &Tile::pickaxeHits, &Tile::wasVisible, &Tile::visibleMemo, &Tile::visibleMemoFrame,
        &Tile::inLineOfSight, &Tile::lineOfSightFrame, &Tile::lightLevel, &Tile::geyserNextBeat,
        &Tile::stoodOnBeat, &Tile::stoodOn, &Tile::flickerNextFrame, &Tile::fadeLight, &Tile::lightValueAlt,
        &Tile::riseArmed, &Tile::riseCountdown);
    expectMadeAlikeOverAnyBytes<Sprite>(
        &Sprite::imageName, &Sprite::alpha, &Sprite::targetAlpha, &Sprite::depthFlag, &Sprite::depth,
        &Sprite::depthOffset, &Sprite::flip, &Sprite::autoFlip, &Sprite::flipOffset, &Sprite::scale,
        &Sprite::tweenXFrom, &Sprite::tweenXTo, &Sprite::tweenYFrom, &Sprite::tweenYTo, &Sprite::fadeFrames,
        &Sprite::fadeCounter, &Sprite::fadeStartAlpha, &Sprite::fadeTargetAlpha, &Sprite::flags);
}

TEST_F(TileTest, OrdinaryWallTable) {
    // These seven types are walls that the first argument excludes. With the seventeen below they
    // cover 100 to 123 without a gap.
    for (int32_t type : {102, 103, 104, 106, 110, 111, 118}) {
        EXPECT_FALSE(tile(type)->IsOrdinaryWall(true, false, false)) << type;
        EXPECT_TRUE(tile(type)->IsOrdinaryWall(false, false, false)) << type;
    }
    for (int32_t type : {100, 101, 105, 107, 108, 109, 112, 113, 114, 115, 116, 117, 119, 120, 121, 122, 123})
        EXPECT_TRUE(tile(type)->IsOrdinaryWall(true, false, false)) << type;
    // 99 and 124 are the neighbours just outside the wall range.
    for (int32_t type : {-1, -100, 0, 24, 25, 99, 124, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(tile(type)->IsWall(false, false)) << type;
}

TEST_F(TileTest, StageFrontAndMetalDoors) {
    for (int32_t type = 112; type <= 117; ++type) {
        EXPECT_TRUE(tile(type)->IsWall(false, false));
        // The first argument drops 112 to 114 and keeps 115 to 117.
        EXPECT_EQ(tile(type)->IsWall(true, false), type >= 115) << type;
    }
    Ref<Tile> closed = tile(111);
    EXPECT_TRUE(closed->IsWall(false, false));
    EXPECT_FALSE(closed->IsWall(false, true));
    EXPECT_TRUE(closed->IsDoor());
    EXPECT_FALSE(closed->IsFloor());
    // Once open, the same type number stops being a wall or a door and counts as floor.
    Ref<Tile> open = tile(111, 12);
    EXPECT_FALSE(open->IsWall(false, false));
    EXPECT_FALSE(open->IsWall(false, true));
    EXPECT_FALSE(open->IsDoor());
    EXPECT_TRUE(open->IsFloor());
    EXPECT_FALSE(tile(101)->IsOrdinaryWallEx(true, false, false, false));
    EXPECT_TRUE(tile(101)->IsOrdinaryWallEx(false, true, false, false));
}

TEST_F(TileTest, StrictWallTestSkipsTorchesDoorsAndTraps) {
    test::DrawFloor({"###"});
    EXPECT_TRUE(IsWallAt(0, 0, true));
    // The torch changes only the strict answer; the plain one still sees a wall.
    Level::GetTileAt(0, 0)->torchLevel = 3;
    EXPECT_FALSE(IsWallAt(0, 0, true));
    EXPECT_TRUE(IsWallAt(0, 0, false));
    // The trap stands on a cell that is still a wall, so again only the strict test refuses it.
    New<SpikeTrap>()->New(1, 0);
    EXPECT_FALSE(IsWallAt(1, 0, true));
    EXPECT_TRUE(IsWallAt(1, 0, false));
    EXPECT_FALSE(IsWallAt(7, 7, false));
    EXPECT_FALSE(IsWallAt(7, 7, true));
    EXPECT_TRUE(IsOrdinaryWallAt(2, 0, true, false));
    EXPECT_FALSE(IsOrdinaryWallAt(9, 0, false, false));
}

// The call returns the bit of the given side, not the sum: side 3 gives 8 although bit 2 is
// already set. The shift uses the low five bits, so 33 acts as 1 and -1 as 31. The stored flags
// end as 2 + 8 = 10, without the bits of sides 4 and -1.
TEST_F(TileTest, SideFlags) {
    Ref<Tile> wire = tile(20);
    EXPECT_EQ(wire->AddSideFlag(1), 2);
    EXPECT_EQ(wire->AddSideFlag(3), 8);
    EXPECT_EQ(wire->AddSideFlag(4), 16);
    EXPECT_EQ(wire->AddSideFlag(-1), INT32_MIN);
    EXPECT_EQ(wire->AddSideFlag(33), 2);
    EXPECT_EQ(wire->sideFlags, 10);
}

// The expectation is a function because later draws depend on the results of earlier ones.
struct DirtCase {
    int32_t tileset;
    std::function<Ranges(const std::vector<test::Draw>&)> expected;
};

TEST_F(TileTest, DirtWallImageDrawsByTileset) {
    // A second draw of 7 or less leads to a third one.
    auto crypt = [](const std::vector<test::Draw>& d) {
        return d[1].result <= 7 ? Ranges{{0, 15}, {0, 10}, {0, 1}} : Ranges{{0, 15}, {0, 10}};
    };
    // The first draw picks the second range at 34. For tileset 6, a 20 leads to 3 to 12 and a 50
    // leads to 0 to 2.
    auto twoStep = [](int32_t lo, int32_t hi, int32_t highHi) {
        return [=](const std::vector<test::Draw>& d) {
            return d[0].result <= 34 ? Ranges{{0, 100}, {lo, hi}} : Ranges{{0, 100}, {0, highHi}};
        };
    };
    const DirtCase cases[] = {{-1, crypt},
                              {0, crypt},
                              {5, crypt},
                              {1, twoStep(0, 7, 1)},
                              {4, twoStep(0, 7, 1)},
                              {6, twoStep(3, 12, 2)},
                              {2,
                               [](const auto&) {
                                   return Ranges{{0, 7}};
                               }},
                              {3, [](const auto&) {
                                   return Ranges{{0, 7}};
                               }}};
    for (const auto& c : cases)
        for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
            Ref<Tile> wall = tile(100);
            wall->tileset = c.tileset;
            // Eight tilesets with six seeds each; the seed is set per round, so a failure can be
            // repeated by itself.
            test::RandomStateGuard guard(seed * 7919, -1);
            DrawRecorder draws;
            wall->SetDirtWallImage();
            EXPECT_EQ(draws.ranges(), c.expected(draws.draws())) << "tileset " << c.tileset;
            EXPECT_EQ(wall->image->alpha, 0.0f);
            EXPECT_EQ(wall->image->depthOffset, 8.0f);
            EXPECT_EQ(wall->digResistance, 1);
        }
}

TEST_F(TileTest, ShopWallImageOnlyForShopWalls) {
    Ref<Tile> other = tile(100);
    DrawRecorder draws;
    other->SetShopWallImage();
    // A tile of another type gets no image at all, and neither call may draw, as the last check
    // shows.
    EXPECT_EQ(other->image, nullptr);
    Ref<Tile> shop = tile(110);
    shop->SetShopWallImage();
    EXPECT_EQ(shop->image->imageName, u"level/wall_shop_crypt_dark_cracked.png");
    EXPECT_EQ(shop->digResistance, 4);
    EXPECT_TRUE(draws.draws().empty());
}

TEST_F(TileTest, DyingTwiceOnlyLeavesTheFloorLists) {
    test::PutTile(0, 0, kTileRising);
    Tile* rising = Level::GetTileAt(0, 0);
    LevelState& state = levelState();
    ASSERT_TRUE(state.risingFloors.Contains(rising));
    const int32_t changes = state.tileChangeCount;
    rising->labelText = u"label";
    rising->Die();
    EXPECT_TRUE(rising->deleted);
    EXPECT_FALSE(rising->collides);
    EXPECT_EQ(rising->labelText, u"");
    EXPECT_EQ(state.tileChangeCount, changes + 1);
    EXPECT_FALSE(levelLists().render.Contains(rising));
    // Put back by hand, because the first death already took the tile off this list. The second
    // death must remove it again without counting another tile change.
    state.risingFloors.Add(rising->self<Tile>());
    rising->Die();
    EXPECT_FALSE(state.risingFloors.Contains(rising));
    EXPECT_EQ(state.tileChangeCount, changes + 1);
}

TEST_F(TileTest, LargeTorchWidensTheLight) {
    Ref<Tile> wall = tile(100);
    wall->tileset = 0;
    wall->AddLargeTorch();
    EXPECT_EQ(wall->torchOuterRadius, 4);
    EXPECT_EQ(wall->torchLevel, 3);
}

}  // namespace
}  // namespace ossar
