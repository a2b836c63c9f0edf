/*
 * Holds the one installed PlayerQueries pointer. It starts at a built-in object that reports no
 * players and returns to it on null, so playerQueries() has something to dereference even before
 * an installation.
 */
#include "levellib/items/PlayerQueries.h"

namespace ossar {

namespace {
class NoPlayers final : public PlayerQueries {
public:
    bool AnyPlayerHasItem(std::u16string_view) const override { return false; }
    int32_t PlayerCount() const override { return 0; }
    bool PlayerHasItem(int32_t, std::u16string_view) const override { return false; }
    int32_t PlayerCharacter(int32_t) const override { return 0; }
};

NoPlayers noPlayers;
PlayerQueries* installed = &noPlayers;
}  // namespace

PlayerQueries& playerQueries() { return *installed; }

void SetPlayerQueries(PlayerQueries* queries) { installed = queries ? queries : &noPlayers; }

}  // namespace ossar
