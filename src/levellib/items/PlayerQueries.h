// What the item code asks of the players. The player model installs its answers; until it does
// (and in tests that install nothing) there are no players and nobody holds anything.
#pragma once

#include <cstdint>
#include <string_view>

namespace ossar {

class PlayerQueries {
public:
    virtual ~PlayerQueries() = default;
    // Whether any player holds the item (the form that ignores the companion's own check).
    virtual bool AnyPlayerHasItem(std::u16string_view name) const = 0;
    // The players array in order: how many, whether one holds an item, its character id.
    virtual int32_t PlayerCount() const = 0;
    virtual bool PlayerHasItem(int32_t player, std::u16string_view name) const = 0;
    virtual int32_t PlayerCharacter(int32_t player) const = 0;
};

PlayerQueries& playerQueries();
// Installs the answers; null restores the default of no players. The caller keeps them alive.
void SetPlayerQueries(PlayerQueries* queries);

}  // namespace ossar
