// Taking items into a player's inventory: pickups with their entity, lobby unlocks, coins and
// diamonds, the hits that items deal, the effects' hooks and the floor hazards.
#include <string>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "levellib/api/HostLevelGame.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/tiles/Tile.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {
namespace {

// Replaces the fixture's own document. The sums in the tests start from these values: food_2
// counts 3, food_cookies counts 2 but has no isStackable, and resource_diamond carries data 4.
constexpr std::u16string_view kGameData =
    u"<game><items>"
    u"<weapon_dagger slot=\"weapon\" isWeapon=\"true\"/><weapon_broadsword slot=\"weapon\" "
    u"isWeapon=\"true\"/>"
    u"<weapon_golden_lute slot=\"weapon\" isWeapon=\"true\"/>"
    u"<food_2 slot=\"food\" isStackable=\"true\" quantity=\"3\" hideQuantity=\"true\"/>"
    u"<food_cookies slot=\"food\" quantity=\"2\"/><ring_x slot=\"ring\"/><addchest_red slot=\"misc\"/>"
    u"<misc_key slot=\"misc\"/><resource_hoard1 slot=\"misc\"/>"
    u"<resource_coin1 isCoin=\"true\" data=\"1\"/><resource_coin50 isCoin=\"true\"/>"
    u"<resource_diamond isDiamond=\"true\" data=\"4\"/><misc_monkey_paw slot=\"misc\"/>"
    u"<ring_pain slot=\"ring\"/><feet_boots_pain slot=\"feet\"/><head_crown_of_thorns slot=\"head\"/>"
    u"<feet_greaves slot=\"feet\"/>"
    u"</items></game>";

// A player that records the hits it takes (a player's own hit does nothing in the library).
class HitRecordingPlayer final : public Player {
public:
    // Records the source and strength, answers false and leaves health alone, so even a strength
    // of 99999 does not end the player under test. Tests compare the whole list and clear it
    // between cases.
    bool Hit(const String& source, int32_t strength, int32_t, Entity*, bool, int32_t) override {
        hits.emplace_back(toUtf8(source), strength);
        return false;
    }
    std::vector<std::pair<std::string, int32_t>> hits;
};

class ItemPickupsTest : public PlayerTest {
protected:
    // The base class has already built item data from its own document, so InitItemData must run
    // again after the swap. The player skips Player::New, hence the number and HUD flags set by
    // hand. Slot 1 makes lookups by player number use an index other than 0.
    void SetUp() override {
        PlayerTest::SetUp();
        XMLError error;
        gameDataDocument() = ParseXML(kGameData, &error, kXMLTidyText);
        ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
        Item::InitItemData();
        player = ossar::New<HitRecordingPlayer>();
        player->number = 1;
        player->hudSlotChanged.assign(Player::kHudPointCount, false);
        gameStatics().players[1] = player;
        gameStatics().numPlayers = 2;
    }
    // Undoes what the base class's reset does not name, such as the beat clock, the monkey paw
    // hook and the tiles of the ice and coal tests, before that reset runs.
    void TearDown() override {
        ResetItemLists();
        ResetBeatClock();
        ResetPopulationSteps();
        ResetPlacementHooks();
        levelState().tileMap = TileMap();
        PlayerTest::TearDown();
    }
    // Making the entity already adds one to the item's run count, before anybody takes it. A test
    // that checks runCount has to allow for that.
    static Ref<Item> entity(std::u16string_view name) {
        return ossar::New<Item>()->New(0, 0, name, false, -1, false);
    }
    static int32_t runCount(std::u16string_view name) { return runState().itemRunCounts[String(name)]; }

    Ref<HitRecordingPlayer> player;
};

// The entity's own quantity is added, not the one in the item data: a quantity set to 5 gives 5,
// then an untouched entity brings its 3 for a total of 8.
TEST_F(ItemPickupsTest, StackableEntitiesAddTheirQuantity) {
    const auto food = entity(u"food_2");
    food->quantity = 5;
    player->PickupItem(u"food_2", food.get(), false, false);
    EXPECT_EQ(player->quantities[u"food_2"], 5);
    EXPECT_TRUE(player->hideQuantity[u"food_2"]);
    EXPECT_EQ(player->GetSlotItem(u"food"), u"food_2") << "the first of a kind is also placed";
    player->slotMap.clear();
    player->PickupItem(u"food_2", entity(u"food_2").get(), false, false);
    EXPECT_EQ(player->quantities[u"food_2"], 8);
    EXPECT_EQ(player->GetSlotItem(u"food"), u"no_item") << "more of a kind is only counted";

    // Cookies stack by their element only when given; a cookie entity is not stackable.
    player->PickupItem(u"food_cookies", entity(u"food_cookies").get(), false, false);
    EXPECT_EQ(player->quantities.count(u"food_cookies"), 0u);
    player->GiveItem(u"food_cookies", true);
    EXPECT_EQ(player->quantities[u"food_cookies"], 2);
    EXPECT_EQ(runCount(u"food_2"), 4) << "two entities made, two taken";
}

// The ring is taken as a gift, then with the third argument of PickupItem true, then with it
// false, and just the last may raise the flag. Emptying the slot map in between makes it a new
// ring each time.
TEST_F(ItemPickupsTest, OnlyPickupsWithTheirHudShowTheSlot) {
    player->GiveItem(u"ring_x", true);
    EXPECT_EQ(player->hudSlotChanged[0], false);
    player->slotMap.clear();
    player->PickupItem(u"ring_x", entity(u"ring_x").get(), true, false);
    EXPECT_EQ(player->hudSlotChanged[0], false);
    player->slotMap.clear();
    player->PickupItem(u"ring_x", entity(u"ring_x").get(), false, false);
    EXPECT_EQ(player->hudSlotChanged[0], true);
    EXPECT_FALSE(player->hudSilent);
}

TEST_F(ItemPickupsTest, LobbyEntitiesUnlockInsteadOfBeingHeld) {
    struct Case {
        const char16_t* item;
        bool withEntity;
        void (*mark)(Item&);
        bool held;
        bool unlocked;
        int32_t pendingSpawns;
    };
    const auto none = [](Item&) {};
    // An unmarked ring is unlocked and becomes one pending spawn, while addchest_red unlocks
    // without one. cleanedItem and dealerItem leave the ring neither held nor unlocked.
    // takenAsOrdinary, a missing entity, misc_key and resource_hoard1 lead into the inventory as
    // usual.
    const Case cases[] = {
        {u"ring_x", true, none, false, true, 1},
        {u"addchest_red", true, none, false, true, 0},
        {u"ring_x", true, [](Item& i) { i.cleanedItem = true; }, false, false, 0},
        {u"ring_x", true, [](Item& i) { i.dealerItem = true; }, false, false, 0},
        {u"ring_x", true, [](Item& i) { i.takenAsOrdinary = true; }, true, false, 0},
        {u"ring_x", false, none, true, false, 0},
        {u"misc_key", true, none, true, false, 0},
        {u"resource_hoard1", true, none, true, false, 0},
    };
    runState().currentLevel = -2;
    for (const Case& c : cases) {
        // Each row needs fresh player data: the first writes ring_xUnlocked, and the third expects
        // it to be false for the same ring.
        LoadPlayerDataXML(false);
        player->ClearInventory(false);
        const auto item = entity(c.item);
        c.mark(*item);
        // Read after entity(), which has raised the count itself, so that the difference comes
        // from the pickup alone.
        const int32_t counted = runCount(c.item);
        player->PickupItem(c.item, c.withEntity ? item.get() : nullptr, false, false);
        XMLNode* saved = settingsDocument()->GetChild(u"player");
        EXPECT_EQ(player->HasItem(c.item), c.held) << toUtf8(c.item);
        EXPECT_EQ(saved->GetAttributeBool(String(c.item) + u"Unlocked"), c.unlocked) << toUtf8(c.item);
        EXPECT_EQ(GameData::GetNumPendingSpawnItems(), c.pendingSpawns) << toUtf8(c.item);
        EXPECT_EQ(runCount(c.item), counted + 1) << "every pickup counts";
    }
    // The last row reloaded the data and took no ring, so the mark is absent until the cleaned
    // ring below is picked up.
    EXPECT_TRUE(settingsDocument()->GetChild(u"player")->GetAttributeBool(u"ring_xCleaned") == false);
    const auto cleaned = entity(u"ring_x");
    cleaned->cleanedItem = true;
    player->PickupItem(u"ring_x", cleaned.get(), false, false);
    EXPECT_TRUE(settingsDocument()->GetChild(u"player")->GetAttributeBool(u"ring_xCleaned"));
}

TEST_F(ItemPickupsTest, HitsOfCowardiceAndPainfulItems) {
    struct Case {
        int32_t character;
        const char16_t* item;
        int32_t level;
        std::vector<std::pair<std::string, int32_t>> hits;
    };
    // The broadsword costs characters 2 and 7 a hit on levels 1 and 3 but not on level -2; the
    // dagger and the golden lute are exempt, and characters 3 and -1 are not punished. The painful
    // items hit once on being taken, the boots with 3, the ring and the crown with 1.
    const std::vector<Case> cases = {
        {2, u"weapon_broadsword", 1, {{"COWARDICE", 99999}}},
        {7, u"weapon_broadsword", 3, {{"COWARDICE", 99999}}},
        {2, u"weapon_broadsword", -2, {}},
        {2, u"weapon_dagger", 1, {}},
        {2, u"weapon_golden_lute", 1, {}},
        {3, u"weapon_broadsword", 1, {}},
        {-1, u"weapon_broadsword", 1, {}},
        {0, u"ring_pain", 1, {{"RING OF PAIN", 1}}},
        {0, u"feet_boots_pain", 1, {{"BOOTS OF PAIN", 3}}},
        {0, u"head_crown_of_thorns", 1, {{"crownOfThorns", 1}}},
    };
    for (const Case& c : cases) {
        player->ClearInventory(false);
        player->hits.clear();
        player->character = c.character;
        runState().currentLevel = c.level;
        player->GiveItem(c.item, true);
        EXPECT_EQ(player->hits, c.hits) << c.character << " " << toUtf8(c.item) << " level " << c.level;
        EXPECT_TRUE(player->HasItem(c.item)) << "the item is taken all the same";
    }
}

// The beat comes from playerBeats by player number, so player 1 gets 11. resource_coin1 needs an
// entity to mark it, while resource_coin50 does so even as a gift. The field starts at -2 and is
// put back there before the second kind.
TEST_F(ItemPickupsTest, CoinsMarkTheBeatAndEntitiesBringTheirDiamonds) {
    beatClock().playerBeats = {10, 11, 12, 13};
    player->GiveItem(u"resource_coin1", false);
    EXPECT_EQ(player->coinPickupBeat, -2) << "a gift has no entity";
    player->PickupItem(u"resource_coin1", entity(u"resource_coin1").get(), false, false);
    EXPECT_EQ(player->coinPickupBeat, 11);
    player->coinPickupBeat = -2;
    player->GiveItem(u"resource_coin50", false);
    EXPECT_EQ(player->coinPickupBeat, 11);
    player->number = -1;
    player->GiveItem(u"resource_coin50", false);
    EXPECT_EQ(player->coinPickupBeat, -1) << "a player outside the beat table reads no beat";

    // A diamond given without an entity sets diamondPickedUp but adds nothing. The amount is the
    // entity's data, so 3 + 4 = 7, and during a replay the total stays at 7.
    playerStatics().numDiamonds = 3;
    player->GiveItem(u"resource_diamond", false);
    EXPECT_EQ(playerStatics().numDiamonds, 3);
    EXPECT_TRUE(player->diamondPickedUp);
    const auto diamond = entity(u"resource_diamond");
    player->PickupItem(u"resource_diamond", diamond.get(), false, false);
    EXPECT_EQ(playerStatics().numDiamonds, 7);
    gameStatics().replayPlaying = true;
    player->PickupItem(u"resource_diamond", diamond.get(), false, false);
    EXPECT_EQ(playerStatics().numDiamonds, 7);
    gameStatics().replayPlaying = false;
    // 7 + 2147483647 passes the top of the 32-bit range by 7 and comes out as -2147483642, which
    // is INT32_MIN + 6.
    diamond->data = INT32_MAX;
    player->PickupItem(u"resource_diamond", diamond.get(), false, false);
    EXPECT_EQ(playerStatics().numDiamonds, INT32_MIN + 6) << "the count wraps like the game's";
    EXPECT_TRUE(gameStatics().lowPercentA) << "coins and diamonds are not real pickups";
}

// At namespace scope so that the hook's lambda can raise it without a capture. It outlives the
// test, hence the reset at the start.
int monkeyPawCalls = 0;

TEST_F(ItemPickupsTest, EffectsReachTheMonkeysPawAndTheArmourAmount) {
    monkeyPawCalls = 0;
    populationSteps().applyMonkeyPaw = [] { ++monkeyPawCalls; };
    player->GiveItem(u"misc_monkey_paw", true);
    EXPECT_EQ(monkeyPawCalls, 1);
    // A value other than 0 shows which item touches the amount: the ring leaves the 4 alone, the
    // greaves set it to 0.
    player->armourAmount = 4;
    player->GiveItem(u"ring_x", true);
    EXPECT_EQ(player->armourAmount, 4);
    player->GiveItem(u"feet_greaves", true);
    EXPECT_EQ(player->armourAmount, 0);
}

// The slide repeats the last step, from lastX, lastY to the ice at 5, 5: coming from 4, 5 gives
// direction 0, from 6, 6 gives 6. It also stamps lastActionBeat. Flying, a rock on the next tile
// or a beatValue of -1 leaves both fields alone.
TEST_F(ItemPickupsTest, IceSlidesOnWhileTheWayIsFree) {
    const auto ice = ossar::New<Tile>();
    ice->type = kTileIce;
    levelState().tileMap.Set(5, 5, ice);
    struct Case {
        const char* what;
        int32_t lastX, lastY;
        int32_t beatValue;
        bool flying;
        bool blocked;
        int32_t direction;
    };
    const Case cases[] = {
        {"moved right", 4, 5, 0, false, false, 0},
        {"moved up-left", 6, 6, 0, false, false, 6},
        {"flying", 4, 5, 0, true, false, -1},
        {"blocked", 4, 5, 0, false, true, -1},
        {"not acted this beat", 4, 5, -1, false, false, -1},
    };
    for (const Case& c : cases) {
        player->x = 5;
        player->y = 5;
        player->lastX = c.lastX;
        player->lastY = c.lastY;
        player->beatValue = c.beatValue;
        player->flying = c.flying;
        player->lastActionBeat = -5;
        player->pendingMoveDirection = -1;
        Ref<Entity> rock;
        if (c.blocked) {
            rock = ossar::New<Entity>();
            rock->New();
            rock->collides = true;
            rock->x = 6;
            rock->y = 5;
        }
        player->ApplyFloorHazards();
        EXPECT_EQ(player->pendingMoveDirection, c.direction) << c.what;
        EXPECT_EQ(player->lastActionBeat, c.direction == -1 ? -5 : Audio::GetClosestBeatNumEx(false))
            << c.what;
        // Cleared away so that the last row has a free way again and its beatValue alone stops the
        // slide.
        if (rock) rock->Die();
    }
    player->x = 9;
    player->lastX = 8;
    player->ApplyFloorHazards();
    EXPECT_EQ(player->pendingMoveDirection, -1) << "no ice, no slide";
}

// hotCoalBeat holds the beat of the last burn, and a second burn on that beat is refused. With one
// enemy move pending the beat counts one lower, so at the fixed beat 4 a hotCoalBeat of 3 refuses
// it as well.
TEST_F(ItemPickupsTest, HotCoalsBurnGroundedPlayers) {
    const auto coals = ossar::New<Tile>();
    coals->type = kTileHotCoal;
    levelState().tileMap.Set(2, 2, coals);
    player->x = 2;
    player->y = 2;
    Audio::SetFixedBeat(4);
    player->ApplyFloorHazards();
    EXPECT_EQ(player->hits, (std::vector<std::pair<std::string, int32_t>>{{"hotCoal", 2}}));
    player->hits.clear();
    player->flying = true;
    player->ApplyFloorHazards();
    player->flying = false;
    player->hotCoalBeat = 4;
    player->ApplyFloorHazards();
    beatClock().pendingEnemyMoves = 1;
    player->hotCoalBeat = 3;
    player->ApplyFloorHazards();
    EXPECT_TRUE(player->hits.empty()) << "flying, or burnt on this beat already";
}

// The fixture removes the installed queries, so the first question gets false although the ring is
// held; building HostLevelGame installs them. The player is registered again afterwards, so the
// answers do not depend on what the start leaves in the game statics.
TEST_F(ItemPickupsTest, TheLibraryStartMakesTheItemCodeAskThePlayers) {
    player->GiveItem(u"ring_x", true);
    EXPECT_FALSE(playerQueries().AnyPlayerHasItem(u"ring_x")) << "nobody answers before the start";
    HostLevelGame host;
    gameStatics().players[1] = player;
    gameStatics().numPlayers = 2;
    EXPECT_TRUE(playerQueries().AnyPlayerHasItem(u"ring_x"));
    EXPECT_TRUE(playerQueries().PlayerHasItem(1, u"ring_x"));
    EXPECT_EQ(playerQueries().PlayerCharacter(1), player->character);
    EXPECT_EQ(playerQueries().PlayerCount(), 2);
}

}  // namespace
}  // namespace ossar::test
