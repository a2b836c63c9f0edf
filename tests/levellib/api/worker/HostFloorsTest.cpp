// Floors built in this process by the library's own game, through the map builders with the
// population steps on, keep the floor invariant of the level view; and every colliding entity
// keeps its whole footprint off colliding tiles, by the library's own occupancy rule.
#include <gtest/gtest.h>

#include <string>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/HostLevelGame.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Entity.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Spider.h"
#include "levellib/map/Level.h"
#include "levellib/support/FloorInvariant.h"
#include "levellib/support/GameDataFixture.h"
#include "levellib/support/PrintCapture.h"

namespace ossar {
namespace {

// Those that stand in a wall on purpose: wall spiders; the fortissimole in its stage; King Conga
// on his throne, which his arena makes a wall, with the zone-1 bat put on him.
bool InWallOnPurpose(const Entity& entity) {
    if (dynamic_cast<const Spider*>(&entity) || dynamic_cast<const Fortissimole*>(&entity) ||
        dynamic_cast<const KingConga*>(&entity))
        return true;
    const Ref<Enemy> king = enemyReferences().kingConga.get();
    return king && entity.x == king->x && entity.y == king->y;
}

// Any other colliding entity on a colliding tile is a fault.
std::vector<std::string> EntitiesInWalls() {
    std::vector<std::string> faults;
    levelLists().entities.ForEachReadOnly([&](const Entity& entity) {
        if (!Level::Occupies(entity) || InWallOnPurpose(entity)) return;
        for (int32_t dy = 0; dy < entity.height; ++dy)
            for (int32_t dx = 0; dx < entity.width; ++dx)
                if (Level::IsCollidingTileAt(entity.x + dx, entity.y + dy, false))
                    faults.push_back("entity " + std::to_string(entity.id) + " covers the wall at (" +
                                     std::to_string(entity.x + dx) + ", " + std::to_string(entity.y + dy) +
                                     ")");
    });
    return faults;
}

TEST(HostFloors, PopulatedFloorsKeepTheFloorInvariant) {
    test::PrintCapture quiet;
    HostLevelGame game;
    ASSERT_TRUE(game.initGame(widen(test::GameDataFixtureText())));
    OssarLevel_GenerationParameters record;
    MakeDefaultParameters(record);
    for (int seed = 0; seed < 12; ++seed) {
        const std::string text = std::to_string(7 + 101 * seed);
        record.seedText = text.c_str();
        for (int zone = 1; zone <= 5; ++zone)
            for (int floor = 1; floor <= 4; ++floor) {
                record.zone = static_cast<int8_t>(zone);
                record.floor = static_cast<int8_t>(floor);
                const auto level = game.generate(record);
                ASSERT_TRUE(level);
                ASSERT_GT(level->view.mapGrid.width, 0);
                std::vector<std::string> faults = test::FindFloorFaults(level->view);
                for (std::string& fault : EntitiesInWalls()) faults.push_back(std::move(fault));
                for (const std::string& fault : faults)
                    ADD_FAILURE() << "zone " << zone << " floor " << floor << " seed " << text << ": "
                                  << fault;
            }
    }
}

}  // namespace
}  // namespace ossar
