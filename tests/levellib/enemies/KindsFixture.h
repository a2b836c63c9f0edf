// A fixture for the enemy-kind tests: run values, game data and settings documents, and players
// whose characters the test chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levellib/items/PlayerQueries.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {

class FakePlayers final : public PlayerQueries {
public:
    bool AnyPlayerHasItem(std::u16string_view) const override { return false; }
    int32_t PlayerCount() const override { return static_cast<int32_t>(characters.size()); }
    bool PlayerHasItem(int32_t, std::u16string_view) const override { return false; }
    int32_t PlayerCharacter(int32_t player) const override {
        return characters.at(static_cast<size_t>(player));
    }

    std::vector<int32_t> characters;
};

struct RunValues {
    uint8_t upgrade = 0;
    int32_t runFlags = 0;
    int32_t zone = 1;
    int32_t level = 1;
    int32_t depth = 1;
};

class KindsFixture : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetRun(const RunValues& values);
    // The game data's `enemies` section.
    static void UseEnemies(const std::u16string& body);
    // The whole game data, given as the children of its root.
    static void UseGameData(const std::u16string& body);
    static void UseSettings(const std::u16string& body);
    void UsePlayers(std::vector<int32_t> characters);

    FakePlayers players_;
};

}  // namespace ossar::test
