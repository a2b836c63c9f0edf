// The in-game controller. The library builds it once at start-up, which generates the lobby
// twice; the in-game frame itself never runs in the library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levellib/game/Bouncer.h"
#include "levellib/game/Controller.h"
#include "levellib/game/Sprite.h"
#include "levellib/game/TextSprite.h"

namespace ossar {

class ControllerGame final : public Controller {
public:
    void New();

    bool restartPending = false;
    // Cleared to -1 when a run completes in the usual way.
    int32_t pendingValueA = -1;
    int32_t pendingValueB = -1;
    std::array<TextSprite, 5> textSprites{};
    Bouncer bouncer;
    TextSprite lastTextSprite;
    int32_t valueC = 0;
    int32_t valueD = 0;
    int32_t valueE = -1;
    int32_t valueF = 0;
    Ref<Sprite> lockedSprite;
    std::vector<Ref<Sprite>> spellSprites;

private:
    void ResetSpellTables();
};

// The characters the game controller marks unlocked, in order.
inline constexpr std::array<int32_t, 6> kStartUnlockedCharacters{0, 9, 10, 14, 13, 12};

}  // namespace ossar
