/*
 * Builds and clears the state the enemy placement tests run on. Rooms go onto the tile map and
 * into the room list together, while game data is put together as text, parsed and stored
 * globally. TearDown therefore drops that document and the item lists, or they would reach the
 * next test.
 */
#include "levellib/population/EnemyPlacementFixture.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

void EnemyPlacementTest::SetUp() {
    LevelTest::SetUp();
    ResetItemLists();
}

void EnemyPlacementTest::TearDown() {
    ResetItemLists();
    gameDataDocument().reset();
    LevelTest::TearDown();
}

// Both ends are inclusive: w 9 and h 7 lay 10 by 8 tiles, of which 8 by 6 are floor.
RoomData& EnemyPlacementTest::AddRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, bool exit) {
    for (int32_t cx = x; cx <= x + w; ++cx)
        for (int32_t cy = y; cy <= y + h; ++cy) {
            const bool edge = cx == x || cy == y || cx == x + w || cy == y + h;
            PutTile(cx, cy, edge ? kTileDirtWall : kTileFloor);
        }
    Ref<RoomData> room = New<RoomData>(x, y, w, h, kind, exit);
    levelState().rooms.push_back(room);
    return *room;
}

void EnemyPlacementTest::UseGameData(const std::u16string& body) {
    XMLError error;
    gameDataDocument() = ParseXML(u"<data>" + body + u"</data>", &error, kXMLTidyText);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

void EnemyPlacementTest::UseEnemyIds(const std::vector<std::u16string>& rows, const std::u16string& more) {
    std::u16string body = u"<enemies>";
    for (const std::u16string& row : rows) {
        // The row splits at its first two spaces: "bat 4 302" becomes a bat element with type 4
        // and id 302.
        const size_t a = row.find(u' ');
        const size_t b = row.find(u' ', a + 1);
        body += u"<" + row.substr(0, a) + u" type=\"" + row.substr(a + 1, b - a - 1) + u"\" id=\"" +
                row.substr(b + 1) + u"\"/>";
    }
    UseGameData(body + u"</enemies>" + more);
}

std::vector<Ref<Enemy>> EnemyPlacementTest::Enemies() { return levelLists().enemies.ToArray(); }

Ranges EnemyPlacementTest::WideRanges(const DrawRecorder& draws, int32_t hi) {
    Ranges out;
    for (const auto& range : draws.ranges())
        if (range.second >= hi) out.push_back(range);
    return out;
}

}  // namespace ossar::test
