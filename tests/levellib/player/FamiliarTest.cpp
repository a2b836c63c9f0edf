// Familiars, spell slots and the heart operations of a player.
#include <vector>

#include "PlayerFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Thing.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/player/FamiliarFixed.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/player/SoulFamiliar.h"
#include "levellib/player/Spells.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {
namespace {

// Looks the entity up by address in both lists, so an equal-looking entity doesn't count.
// Membership in the familiar lists is separate and is checked on its own.
bool registered(const Entity& entity) {
    const LevelLists& lists = levelLists();
    return lists.entities.Contains(&entity) && lists.render.Contains(&entity);
}

// The second New() call is what makes the familiar findable by GetFamiliarAt; a bare ossar::New
// object is not. The position can be set afterwards because the lookup compares the current x and
// y.
Ref<FamiliarFixed> fixedAt(int32_t x, int32_t y) {
    Ref<FamiliarFixed> familiar = ossar::New<FamiliarFixed>()->New();
    familiar->x = x;
    familiar->y = y;
    return familiar;
}

TEST_F(PlayerTest, TheLambFollowsItsOwnerStaysRegisteredAndDoesNotOwnIt) {
    Ref<Player> player = placePlayer(0, 3, 4);
    player->SetCharacter(12);
    const Ref<Familiar> lamb = player->lambFamiliar;
    ASSERT_TRUE(lamb);
    EXPECT_EQ(lamb->player.get(), player);
    EXPECT_TRUE(lamb->isFamiliar);
    EXPECT_EQ(lamb->x, 3);
    EXPECT_EQ(lamb->lastX, 3);
    EXPECT_EQ(lamb->y, 4);
    EXPECT_EQ(lamb->lastY, 4);
    EXPECT_EQ(lamb->sprite->imageName, u"entities/familiar_lamb.png");
    EXPECT_EQ(lamb->shadowSprite->imageName, u"entities/TEMP_shadow_standard.png");
    EXPECT_TRUE(levelLists().familiars.Contains(lamb.get()));
    EXPECT_TRUE(registered(*lamb));
    // Only fixed familiars occupy their square.
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(3, 4), nullptr);

    // Neither its own death, nor the end of a floor, nor killing the player's familiars removes it.
    player->KillFamiliars(false);
    EXPECT_EQ(player->lambFamiliar, lamb);
    player->KillFamiliars(true);
    DieAllNonPersistentEntities();
    EXPECT_FALSE(lamb->deleted);
    EXPECT_TRUE(registered(*lamb));

    // Both strong references to the player are dropped, the shared slot and the local one. If the
    // lamb held a strong reference too, the player would stay alive and lamb->player would still
    // be set.
    gameStatics().players[0].reset();
    player.reset();
    EXPECT_FALSE(lamb->player);
}

TEST_F(PlayerTest, GetFamiliarAtTakesTheFirstFixedFamiliarOnTheExactCell) {
    const Ref<FamiliarFixed> first = fixedAt(2, 3);
    // Width plays no part in the lookup: two cells wide from (2, 3), the familiar is still not
    // found at (3, 3).
    first->width = 2;
    const Ref<FamiliarFixed> second = fixedAt(2, 3);
    // The 5 and 6 don't become the cell that the lookup compares. The soul familiar's x and y stay
    // 0, so it answers at (0, 0) and not at (5, 6).
    const Ref<FamiliarFixed> soul = ossar::New<SoulFamiliar>()->New(5, 6, nullptr);
    Ref<FamiliarFixed> unlisted = ossar::New<FamiliarFixed>();
    unlisted->x = 7;
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(2, 3), first);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(3, 3), nullptr);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(0, 0), soul);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(5, 6), nullptr);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(7, 0), nullptr);
    // A dead familiar keeps its place in the list.
    first->Die();
    EXPECT_TRUE(first->deleted);
    EXPECT_FALSE(registered(*first));
    // The dead familiar still hides the second one on the same cell, since the lookup doesn't test
    // the deleted flag.
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(2, 3), first);
    EXPECT_EQ(second->valueA, 0);
    EXPECT_EQ(second->valueB, 0);
}

TEST_F(PlayerTest, FamiliarsLastTheirRunAndTheRunResetEndsThem) {
    playerStatics().soulCharmMode = true;
    const Ref<Player> player = makePlayer(0, 12);
    const Ref<Familiar> lamb = player->lambFamiliar;
    // The soul familiar is reached through the lookup at (0, 0), where its x and y stay whatever
    // the player's position.
    const Ref<FamiliarFixed> soul = FamiliarFixed::GetFamiliarAt(0, 0);
    ASSERT_TRUE(lamb && soul);
    EXPECT_TRUE(player->HasItem(u"charm_nazar"));

    // A later floor of the same run: the soul familiar dies with the floor but still answers.
    DieAllNonPersistentEntities();
    EXPECT_TRUE(soul->deleted);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(0, 0), soul);
    EXPECT_TRUE(registered(*lamb));

    // Unlike the end of a floor, this empties both familiar lists and also ends the lamb.
    ResetRunState(false, false);
    EXPECT_EQ(FamiliarFixed::GetFamiliarAt(0, 0), nullptr);
    EXPECT_TRUE(playerStatics().fixedFamiliars.IsEmpty());
    EXPECT_TRUE(levelLists().familiars.IsEmpty());
    EXPECT_TRUE(lamb->deleted);
    EXPECT_FALSE(registered(*lamb));

    // The next run's player brings its own familiars only.
    playerStatics().soulCharmMode = true;
    const Ref<Player> next = makePlayer(0, 12);
    EXPECT_EQ(levelLists().familiars.ToArray(), std::vector<Ref<Familiar>>{next->lambFamiliar});
    EXPECT_EQ(playerStatics().fixedFamiliars.Count(), 1);
    // The local reference keeps the old soul familiar alive, so the new one can't reuse its
    // address and the comparison is sound.
    EXPECT_NE(FamiliarFixed::GetFamiliarAt(0, 0), soul);
}

TEST_F(PlayerTest, OnlyPlayerZeroResetsTheSharedSpellSlots) {
    for (int32_t number : {1, 0}) {
        // Filled again on each pass, so the result for player 0 doesn't depend on what the pass
        // for player 1 left behind.
        gameStatics().spellSlots = {u"spell_fireball", u"spell_heal"};
        Spells::spellMap()[u"spell_fireball"] = 3;
        Player player;
        player.number = number;
        player.character = 1;
        player.ApplyCharacterEquipment(false);
        const bool reset = number == 0;
        EXPECT_EQ(gameStatics().spellSlots[0] == u"spell_none", reset) << number;
        EXPECT_EQ(gameStatics().spellSlots[1] == u"spell_none", reset) << number;
        EXPECT_EQ(Spells::spellMap().empty(), reset) << number;
    }
}

TEST_F(PlayerTest, HeartOperationsKeepTheTwentyHeartCap) {
    // The first four fields set up the health; the others are the values expected after each call,
    // in the order the loop makes them.
    struct Row {
        bool fragile;
        int32_t bonus, max, current;
        int32_t withBonus;
        int32_t refilled;
        int32_t afterRemove;
        int32_t restoredMax, restoredCurrent;
    };
    // The third row has 18 + 5 = 23, capped to 20; removing the bonus then cuts the current 20 to
    // the maximum of 18. The fourth keeps its stored maximum of 25 though only 20 count.
    // RestoreMinimum raises a maximum below 4, or below 1 when fragile, but never lowers it, while
    // current health becomes exactly 4 or 1, even from 18.
    const Row rows[] = {
        {false, 0, 4, 2, 4, 4, 2, 4, 4},       {false, 3, 6, 9, 9, 9, 6, 6, 4},
        {false, 5, 18, 20, 20, 20, 18, 18, 4}, {false, 0, 25, 20, 20, 20, 20, 25, 4},
        {true, 2, 0, 0, 2, 2, 0, 1, 1},        {false, 1, 2, 3, 3, 3, 2, 4, 4},
    };
    for (const Row& row : rows) {
        PlayerHealth health;
        health.fragile = row.fragile;
        health.bonusHearts = row.bonus;
        health.maxHealth = row.max;
        health.currentHealth = row.current;
        EXPECT_EQ(health.GetMaxWithBonus(), row.withBonus) << row.max;
        health.Refill();
        EXPECT_EQ(health.currentHealth, row.refilled) << row.max;
        // Refill has overwritten the current health, so the row's own value goes back in before
        // the bonus is removed.
        health.currentHealth = row.current;
        health.RemoveBonusHearts();
        EXPECT_EQ(health.bonusHearts, 0);
        EXPECT_EQ(health.currentHealth, row.afterRemove) << row.max;
        // Works on what RemoveBonusHearts left, so the bonus is already 0 here.
        health.RestoreMinimum();
        EXPECT_EQ(health.maxHealth, row.restoredMax) << row.max;
        EXPECT_EQ(health.currentHealth, row.restoredCurrent) << row.max;
    }
}

TEST_F(PlayerTest, HealthResetClearsEverythingElse) {
    PlayerHealth health;
    health.fragile = true;
    health.bonusHearts = 3;
    health.counterA = 5;
    health.counterB = 6;
    // Each field starts non-zero or true, so one that Reset skipped would show up.
    health.Reset(12);
    EXPECT_FALSE(health.fragile);
    EXPECT_EQ(health.bonusHearts, 0);
    EXPECT_EQ(health.counterA, 0);
    EXPECT_EQ(health.counterB, 0);
    EXPECT_EQ(health.maxHealth, 12);
    EXPECT_EQ(health.currentHealth, 12);
}

class FamiliarMovementTest : public LevelTest {
protected:
    void TearDown() override {
        // The familiar lists are shared state that outlives the test body, so they are emptied
        // before the base class takes the level down.
        ClearFamiliarLists();
        LevelTest::TearDown();
    }
};

TEST_F(FamiliarMovementTest, AMoverAttacksAFixedFamiliarButWalksOverALamb) {
    DrawFloor({"...."});
    const Ref<Thing> mover = ossar::New<Thing>();
    const Ref<FamiliarFixed> familiar = fixedAt(1, 0);
    // The result 2 goes with an attack: the mover stays at x = 0 and the familiar survives it.
    EXPECT_EQ(mover->PerformMovement(1, 0), 2);
    EXPECT_EQ(mover->x, 0);
    EXPECT_FALSE(familiar->deleted);

    const Ref<Player> owner = ossar::New<Player>();
    owner->x = 2;
    const Ref<Familiar> lamb = ossar::New<Familiar>()->New(*owner);
    // The lamb takes its owner's cell, (2, 0). The mover gets there in one call, past the fixed
    // familiar still standing on (1, 0), and the result 1 goes with a completed move.
    EXPECT_EQ(mover->PerformMovement(2, 0), 1);
    EXPECT_EQ(mover->x, 2);
}

}  // namespace
}  // namespace ossar::test
