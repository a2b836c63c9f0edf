// What generation gets from the front-end placeholders it calls.
#include <gtest/gtest.h>

#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/Slime.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/ParticleSystem.h"
#include "levellib/game/Placeholders.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class PlaceholdersTest : public test::LevelTest {};

TEST_F(PlaceholdersTest, WhatGenerationGets) {
    // The recorder covers every call below. Together with the empty tile map at the end, it shows
    // that these calls draw no random numbers and place no tiles, so they cannot disturb
    // generation.
    test::DrawRecorder draws;
    EXPECT_EQ(Level::GetInitialZone(), 0);
    EXPECT_FALSE(Level::AllCharsAnyComplete() || Level::AllCharsDLCAnyComplete() ||
                 Level::AllCharsAllComplete() || Level::AllCharsDLCAllComplete());
    EXPECT_EQ(GameData::GetZone1UnlockedCurrentCharacters(), 0);
    EXPECT_EQ(GameData::GetDiamondDealerItems(), u"");
    EXPECT_FALSE(GameData::HasFoughtDeadRinger());
    EXPECT_FALSE(GameData::HasFoughtBonewaltzer());
    EXPECT_EQ(GameData::GetPendingSpawnItem(), 0);
    // Two different points compare as equal, so sorting with this comparison gives no order.
    EXPECT_EQ(ExitMap::Compare(Point(1, 2), Point(3, 4)), 0);
    EXPECT_EQ(Level::PlaceAdditionalChestAt(1, 1), 0);
    EXPECT_EQ(Level::ActivateTrigger(1, nullptr, nullptr), 0);
    EXPECT_FALSE(New<Skeleton>()->ExemptFromMysteryMode());
    const Ref<ParticleSystem> particles = New<ParticleSystem>();
    // New returns the object it was called on, so creation and New can be chained.
    EXPECT_EQ(particles->New(0, 0, nullptr, 0, u""), particles);
    const std::vector<Ref<Enemy>> neverLords = {
        New<Skeleton>(), New<Blademaster>(), New<Sarcophagus>(), New<ArmoredSkeleton>(),
        New<Ogre>(),     New<Harpy>(),       New<Pixie>(),       New<Slime>()};
    for (const Ref<Enemy>& enemy : neverLords) {
        // A beatsPerMove of 4 is set on each enemy first, so the refusal does not depend on the
        // value it was built with.
        enemy->beatsPerMove = 4;
        EXPECT_FALSE(enemy->CanBeLord());
    }
    EXPECT_EQ(GetPlayerID(), u"");
    EXPECT_EQ(GetCloudSaveTimestamp(), 0);
    EXPECT_FALSE(Audio::IsBeatAnimTime(true, true));
    // The sum of two valid points is null here, so a caller must check the result before reading x
    // or y.
    EXPECT_EQ(Point::Add(Point(1, 1), Point(2, 2)), nullptr);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_TRUE(levelState().tileMap.IsEmpty());
}

}  // namespace
}  // namespace ossar
