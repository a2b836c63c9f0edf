/*
 * Puts the floor, the item lists, the player caches and a small item document into a known state
 * for tile and trap tests. SetUp runs the base fixture first and then ResetFloor, which a test
 * with several cases can call again between them. The other helpers write straight into the game
 * statics and the beat clock, so a test chooses players, song position and frame itself.
 */
#include "levellib/tiles/TilesFixture.h"

#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

void TilesTest::SetUp() {
    LevelTest::SetUp();
    ResetFloor();
    XMLError error;
    gameDataDocument() = ParseXML(
        u"<game><items><pickaxe slot=\"shovel\"/><misc_key slot=\"misc\"/><misc_map slot=\"misc\"/>"
        u"<ring_shadows slot=\"ring\"/><head_monocle slot=\"head\"/><head_spiked_ears slot=\"head\"/>"
        u"<resource_coin10/><resource_coin0/><resource_diamond/><resource_diamond2/><bomb/></items></game>",
        &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

void TilesTest::ResetFloor() {
    GameInitGlobals();
    ResetItemLists();
    ResetPlayerCaches();
    GameDataStatics& view = gameDataStatics();
    view.viewWidth = 480;
    view.viewHeight = 480;
}

void TilesTest::TearDown() {
    gameDataDocument().reset();
    ResetItemLists();
    ResetPlayerCaches();
    LevelTest::TearDown();
}

Ref<Player> TilesTest::AddPlayer(int32_t slot, int32_t x, int32_t y) {
    Ref<Player> player = ossar::New<Player>();
    player->number = slot;
    player->x = x;
    player->y = y;
    // With the last cell equal to the current one the player counts as at rest; a test changes
    // lastX to make it look on the move.
    player->lastX = x;
    player->lastY = y;
    GameStatics& statics = gameStatics();
    statics.players[static_cast<size_t>(slot)] = player;
    // The count only grows: slot 2 on an empty floor makes it 3, and filling slot 0 afterwards
    // leaves it at 3.
    if (statics.numPlayers < slot + 1) statics.numPlayers = slot + 1;
    return player;
}

std::vector<String> TilesTest::ItemsAt(int32_t x, int32_t y) {
    std::vector<String> names;
    for (const Ref<Item>& item : itemLists().levelItems.ToArray())
        if (item->x == x && item->y == y && !item->deleted) names.push_back(item->name);
    return names;
}

void TilesTest::UseBeatTable() {
    std::vector<int32_t>& beats = beatClock().beats;
    beats.resize(11);
    for (size_t i = 0; i < beats.size(); ++i) beats[i] = static_cast<int32_t>(i) * 100;
}

void TilesTest::SetSongPosition(int32_t ms) {
    BeatClock& clock = beatClock();
    clock.cachedPosition = ms;
    // The stamp ties the position to the current frame, and NextFrame compares against it.
    clock.cacheFrame = gameStatics().frameCounter;
}

void TilesTest::NextFrame() {
    int32_t& frame = gameStatics().frameCounter;
    // This must be read before the counter moves. A stamp that was current is carried along, so a
    // set song position outlives the frame change, while an old stamp stays old.
    const bool cached = beatClock().cacheFrame == frame;
    ++frame;
    if (cached) beatClock().cacheFrame = frame;
}

}  // namespace ossar::test
