// The boss introduction screen shown before a boss floor.
#pragma once

#include <cstdint>

#include "levellib/game/Controller.h"
#include "levellib/game/Sprite.h"
#include "levellib/game/TextSprite.h"
#include "levellib/runtime/Text.h"

namespace ossar {

struct BossIntroScreen {
    const char16_t* name;
    const char16_t* announcer;
    const char16_t* image;
};

// The screen of a boss number; a number without its own screen (6 among them) gets the
// first bonewaltzer screen.
const BossIntroScreen& BossIntroScreenFor(int32_t bossNumber);

class ControllerBossIntro final : public Controller {
public:
    void Open(const Ref<Controller>& game, int32_t bossNumber);

    Ref<Controller> gameController;
    Ref<Sprite> overlay;
    String nameText;
    Ref<Sprite> bossSprite;
    Ref<Sprite> gradient;
    Ref<Sprite> bottomBlade;
    Ref<Sprite> topBlade;
    Ref<TextSprite> textSprite;
};

}  // namespace ossar
