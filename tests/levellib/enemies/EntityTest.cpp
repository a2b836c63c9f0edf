/*
 * Pins down the bookkeeping that floor entities share: id numbering, membership in the level
 * lists, death, lord conversion, and which references keep an object alive. A typical test
 * constructs a kind, places it, registers it through Enemy::New, changes a few fields and reads
 * the result from the entity or from levelLists(). The lists and the id counter live outside the
 * entities, so expected ids and counts depend on what was registered earlier in the same test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "levellib/enemies/EnemyKinds.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Thing.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/MoleDirt.h"
#include "levellib/tiles/Switch.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class EntityTest : public test::LevelTest {};

// The position has to be written before Enemy::New, because registration copies x and y into
// lastX, lastY, initialX and initialY. Set afterwards, it would differ from lastX and lastY, and
// IsAtRest would report a move. The qualified call runs the Enemy version itself, not an override
// in the kind.
template <class Kind>
Ref<Kind> registered(int32_t x, int32_t y) {
    Ref<Kind> enemy = New<Kind>();
    enemy->x = x;
    enemy->y = y;
    enemy->Enemy::New();
    return enemy;
}

TEST_F(EntityTest, IdsFollowTheCounterAndSurviveAFloorChange) {
    Ref<Thing> first = New<Thing>();
    first->Entity::New();
    Ref<Thing> second = New<Thing>();
    second->Entity::New();
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(second->id, 2);
    // The floor change drops entities but leaves the counter alone, so the next id is 3 and not 1
    // again.
    DieAllNonPersistentEntities();
    Ref<Thing> third = New<Thing>();
    third->Entity::New();
    EXPECT_EQ(third->id, 3);
}

TEST_F(EntityTest, IdCounterWrapsInThirtyTwoBits) {
    // One step past INT32_MAX must give INT32_MIN. Signed overflow is undefined in C++, so this
    // result relies on the counter being advanced with wrapping arithmetic.
    levelLists().entityIdCounter = INT32_MAX;
    Ref<Thing> thing = New<Thing>();
    thing->Entity::New();
    EXPECT_EQ(thing->id, INT32_MIN);
}

TEST_F(EntityTest, NewEnemyIsLastEverywhereWithItsPositionsCopied) {
    // An earlier bat at another position makes being last differ from being the sole element.
    registered<Bat>(1, 1);
    Ref<Bat> bat = registered<Bat>(4, 7);
    LevelLists& lists = levelLists();
    EXPECT_EQ(lists.enemies.ToArray().back(), bat);
    EXPECT_EQ(lists.entities.ToArray().back(), bat);
    EXPECT_EQ(lists.render.ToArray().back(), bat);
    EXPECT_EQ(std::make_pair(bat->lastX, bat->lastY), std::make_pair(4, 7));
    EXPECT_EQ(std::make_pair(bat->initialX, bat->initialY), std::make_pair(4, 7));
    EXPECT_TRUE(bat->blocks && bat->collides && bat->enemyMark);
}

TEST_F(EntityTest, DyingLeavesEveryListOnceAndASecondDeathChangesNothing) {
    Ref<Bat> bat = registered<Bat>(0, 0);
    bat->MakeLightSource(1.0f, 2.0f, 3.0f);
    LevelLists& lists = levelLists();
    ASSERT_TRUE(lists.lights.Contains(bat.get()));
    // The second pass kills an entity that has already left its lists. The dead count must stay at
    // 1, so a repeated Die may not queue the bat again.
    for (int death = 0; death < 2; ++death) {
        bat->Die();
        EXPECT_TRUE(bat->deleted);
        EXPECT_FALSE(lists.enemies.Contains(bat.get()));
        EXPECT_FALSE(lists.entities.Contains(bat.get()));
        EXPECT_FALSE(lists.render.Contains(bat.get()));
        EXPECT_FALSE(lists.lights.Contains(bat.get()));
        EXPECT_EQ(lists.dead.Count(), 1);
    }
}

TEST_F(EntityTest, DeathClearsTheFlagsOfTheAttachedEntity) {
    Ref<Bat> holder = registered<Bat>(0, 0);
    Ref<Thing> held = New<Thing>();
    held->Entity::New();
    held->attached = held->attachedHeld = true;
    holder->attachment = held;
    holder->Die();
    EXPECT_FALSE(held->attached);
    EXPECT_FALSE(held->attachedHeld);
}

TEST_F(EntityTest, LordConversionDoublesAndDrawsOnce) {
    Ref<Bat> bat = registered<Bat>(0, 0);
    bat->health = 3;
    bat->damagePerHit = 2;
    // Recording starts after registration, so it captures MakeLord's own draw: a single one with
    // the bounds 0 and 2, where a result of 0 selects the gigantism drop.
    DrawRecorder draws;
    bat->MakeLord();
    EXPECT_EQ(bat->health, 6);
    EXPECT_EQ(bat->extraHealth, 0);
    EXPECT_EQ(bat->damagePerHit, 4);
    EXPECT_TRUE(bat->massive && bat->isLord);
    ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(bat->lordDropsGigantism, draws.draws()[0].result == 0);
}

TEST_F(EntityTest, LordConversionWrapsLargeValues) {
    Ref<Bat> bat = registered<Bat>(0, 0);
    // Doubling wraps in 32 bits: twice INT32_MAX is 0xFFFFFFFE, which reads as -2, and twice
    // INT32_MIN is 2 to the power 32, which leaves 0.
    bat->health = INT32_MAX;
    bat->extraHealth = INT32_MIN;
    bat->MakeLord();
    EXPECT_EQ(bat->health, -2);
    EXPECT_EQ(bat->extraHealth, 0);
}

TEST_F(EntityTest, WhoCanBeALord) {
    Ref<Bat> slow = New<Bat>();
    // A bat as constructed is refused and one with two beats per move is accepted, until the
    // miniboss flag rules it out. A clone qualifies without that change, an existing lord does
    // not, and a skeleton is refused even at two beats.
    slow->beatsPerMove = 2;
    EXPECT_TRUE(slow->CanBeLord());
    slow->miniboss = true;
    EXPECT_FALSE(slow->CanBeLord());
    EXPECT_FALSE(New<Bat>()->CanBeLord());
    Ref<Clone> clone = New<Clone>();
    EXPECT_TRUE(clone->CanBeLord());
    clone->isLord = true;
    EXPECT_FALSE(clone->CanBeLord());
    Ref<Skeleton> skeleton = New<Skeleton>();
    skeleton->beatsPerMove = 2;
    EXPECT_FALSE(skeleton->CanBeLord());
}

TEST_F(EntityTest, EnemyInLiquidUnlessSomethingKeepsItOut) {
    test::DrawFloor({"~t."});
    Ref<Bat> bat = registered<Bat>(0, 0);
    EXPECT_TRUE(bat->IsInLiquid());
    // Cell 1 holds the second liquid of the picture and cell 2 plain floor. Column 9 lies beyond
    // the drawn row, so a position without a drawn tile has to read as dry.
    bat->x = 1;
    EXPECT_TRUE(bat->IsInLiquid());
    bat->floating = true;
    EXPECT_FALSE(bat->IsInLiquid());
    bat->floating = false;
    bat->x = 2;
    EXPECT_FALSE(bat->IsInLiquid());
    bat->x = 9;
    EXPECT_FALSE(bat->IsInLiquid());
}

TEST_F(EntityTest, RestNeedsAFinishedTweenAndNoMove) {
    Ref<Bat> bat = registered<Bat>(2, 2);
    bat->sprite = Sprite::New(u"x");
    EXPECT_TRUE(bat->IsAtRest());
    bat->sprite->tweenXFrom = 0.0004f;  // agrees with 0 after * 1000 and truncation
    EXPECT_TRUE(bat->IsAtRest());
    // Scaled by 1000 this is 500 against 0, so the tween counts as unfinished. It is set back
    // before x changes, which leaves the gap between x = 3 and lastX = 2 as the sole cause of the
    // last result.
    bat->sprite->tweenYTo = 0.5f;
    EXPECT_FALSE(bat->IsAtRest());
    bat->sprite->tweenYTo = 0.0f;
    bat->x = 3;
    EXPECT_FALSE(bat->IsAtRest());
}

TEST_F(EntityTest, ConstructingAnyKindDrawsNothing) {
    DrawRecorder draws;
    const std::vector<std::function<Ref<Enemy>()>> makers = test::AllEnemyKindMakers();
    // Construction has to stay free of side effects: no random draw, no id (it stays at -1) and no
    // entry in the render list. Those belong to registration or later steps.
    for (const auto& make : makers) {
        Ref<Enemy> enemy = make();
        EXPECT_EQ(enemy->id, -1);
        EXPECT_FALSE(enemy->deleted);
    }
    // Guards against a short or empty maker list, with which the loop above would pass without
    // testing much.
    EXPECT_GE(makers.size(), 80u);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(levelLists().render.Count(), 0);
}

TEST_F(EntityTest, ConstructorDefaultsOfSomeKinds) {
    EXPECT_EQ(New<Sarcophagus>()->shakeCount, 3);
    EXPECT_FLOAT_EQ(New<Mushroom>()->shakeOffset, 0.7f);
    EXPECT_FLOAT_EQ(New<MushroomLight>()->shakeOffset, 0.7f);
    Ref<Bonewaltzer> waltzer = New<Bonewaltzer>();
    EXPECT_EQ(waltzer->spellInterval, 12);
    EXPECT_EQ(waltzer->castDelay, 3);
    EXPECT_FLOAT_EQ(waltzer->shakeOffset, 1.0f);
    EXPECT_EQ(New<Nightmare>()->wakeDistance, 9);
    EXPECT_EQ(New<Dragon>()->wakeDistance, 7);
    Ref<Goblin> a = New<Goblin>();
    Ref<Goblin> b = New<Goblin>();
    // Writing through one goblin must not show in the other, so the distances have to be stored
    // per object.
    a->playerDistances[0] = 5.0f;
    EXPECT_EQ(b->playerDistances[0], 0.0f);
    Ref<Enemy> plain = New<Bat>();
    EXPECT_EQ(plain->activationDistance, 3);
    EXPECT_EQ(std::make_tuple(plain->blinkMinimum, plain->blinkMaximum, plain->blinkLength),
              std::make_tuple(50, 120, 20));
    EXPECT_EQ(
        std::make_tuple(plain->moveTween, plain->moveShadowTween, plain->hitTween, plain->hitShadowTween),
        std::make_tuple(1, 2, 5, 6));
    EXPECT_TRUE(New<NPC>()->saysHi);
    EXPECT_EQ(New<Conjurer>()->cost, 40);
    EXPECT_EQ(New<Transmogrifier>()->cost, 10);
}

// Everything that refers to another floor object does so without owning it, so a floor's cycles
// die with it. Switches never die, so they go only with the lists.
TEST_F(EntityTest, TeardownLeavesNoLiveObject) {
    // Weak references observe the objects without extending their lives. The strong locals sit in
    // an inner block for the same reason: they must be gone before expiry is checked.
    std::vector<WeakRef<RenderableObject>> watched;
    std::vector<WeakRef<Switch>> switches;
    {
        Ref<ZombieSnake> head = registered<ZombieSnake>(0, 0);
        Ref<ZombieSnake> tail = registered<ZombieSnake>(1, 0);
        // The two segments point at each other, as do the switches and the octopus with its
        // tentacles below. With owning references such pairs would keep each other alive after
        // leaving the lists.
        head->nextSegment = tail;
        tail->previousSegment = head;
        Ref<Switch> a = New<Switch>()->New(3, 3, 1, nullptr);
        Ref<Switch> b = New<Switch>()->New(4, 3, 1, a);
        a->partner = b;
        switches = {a, b};
        Ref<Octoboss> octopus = registered<Octoboss>(5, 5);
        for (int i = 0; i < 8; ++i) {
            Ref<Tentacle> tentacle = registered<Tentacle>(6 + i, 5);
            tentacle->refA = octopus;
            octopus->tentacles[static_cast<size_t>(i)] = tentacle;
        }
        Ref<Mole> mole = registered<Mole>(7, 7);
        mole->PlaceDirtMound();
        levelLists().render.ForEach([&](const Ref<RenderableObject>& object) {
            if (!dynamic_cast<Switch*>(object.get())) watched.push_back(object);
        });
    }
    // The minimum is two snake segments, one octopus, eight tentacles, one mole and its mound,
    // which makes 13. It also proves that the expiry loop has something to check.
    ASSERT_GE(watched.size(), 13u);
    DieAllNonPersistentEntities();
    for (const auto& object : watched) EXPECT_TRUE(object.expired());
    EXPECT_FALSE(switches[0].expired());
    ResetLevelLists();
    for (const auto& object : switches) EXPECT_TRUE(object.expired());
}

TEST_F(EntityTest, ExpiredLinkReadsAsNull) {
    Link<Entity> link;
    EXPECT_FALSE(link);
    {
        // The inner block ends the sole strong reference, so the link must then read like one that
        // was never set.
        Ref<Thing> thing = New<Thing>();
        link = thing;
        EXPECT_EQ(link.get(), thing);
    }
    EXPECT_FALSE(link);
    EXPECT_EQ(link.get(), nullptr);
}

TEST_F(EntityTest, MoleKeepsOneMoundPerCellAndLetsGoOnDelete) {
    Ref<Mole> mole = registered<Mole>(2, 2);
    Ref<MoleDirt> first = mole->PlaceDirtMound();
    EXPECT_EQ(mole->PlaceDirtMound(), first);
    // Moving to another cell makes the next call detach the old mound and create a new one,
    // whereas a repeated call on the same cell returned the existing mound.
    mole->x = 3;
    Ref<MoleDirt> second = mole->PlaceDirtMound();
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->attached);
    EXPECT_TRUE(second->attached);
    mole->Die();
    EXPECT_FALSE(second->attached);
    EXPECT_FALSE(mole->dirtMound);
}

TEST_F(EntityTest, KindsLeaveTheirOwnListsOnDelete) {
    Ref<Sarcophagus> sarcophagus = registered<Sarcophagus>(0, 0);
    // Added by hand so that Die has an entry to remove from the kind's own list, besides the
    // shared lists.
    levelLists().sarcophagi.Add(sarcophagus);
    Ref<Shopkeeper> shopkeeper = registered<Shopkeeper>(1, 0);
    levelLists().npcs.Add(shopkeeper);
    sarcophagus->Die();
    shopkeeper->Die();
    EXPECT_TRUE(levelLists().sarcophagi.IsEmpty());
    EXPECT_TRUE(levelLists().npcs.IsEmpty());
}

}  // namespace
}  // namespace ossar
