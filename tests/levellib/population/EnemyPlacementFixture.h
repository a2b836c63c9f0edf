// A fixture for the enemy placement tests: rooms of known size on a fresh floor, run values,
// and the game data's hard-mode element and enemy ids.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levellib/enemies/Enemy.h"
#include "levellib/map/RoomData.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class EnemyPlacementTest : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dirt walls on the outline of (x, y, w, h), floor inside; the room joins the room list.
    static RoomData& AddRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind = 0, bool exit = false);
    // The game data, given as the children of its root.
    static void UseGameData(const std::u16string& body);
    // Enemies whose definitions carry ids: each row is "name type id".
    static void UseEnemyIds(const std::vector<std::u16string>& rows, const std::u16string& more = u"");
    // The enemies of the list, in order.
    static std::vector<Ref<Enemy>> Enemies();
    template <class Kind>
    static int32_t CountOf() {
        int32_t n = 0;
        for (const Ref<Enemy>& enemy : Enemies()) n += dynamic_cast<const Kind*>(enemy.get()) ? 1 : 0;
        return n;
    }
    // Ranges of the draws whose upper end is at least `hi`: the pickers' draws.
    static Ranges WideRanges(const DrawRecorder& draws, int32_t hi);
};

}  // namespace ossar::test
