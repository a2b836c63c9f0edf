// The main menu: loads the settings, shows the intro, and after a short countdown initialises
// the game and builds the game controller.
#pragma once

#include <cstdint>

#include "levellib/game/Controller.h"
#include "levellib/game/Sprite.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class ControllerMainMenu final : public Controller {
public:
    void New();
    void Render() override;
    void RegainFocus() override;
    void Update() override;

    bool playerDataLoaded = false;
    String musicName = u"zone1_3";
    String titleImageName = u"mainmenu/mainmenu.png";
    Ref<Sprite> titleSprite;
    Ref<Sprite> continueSprite;
    Ref<Sprite> unusedSprite;
    bool constructed = true;
    Ref<Sprite> seizureWarningSprite;
    bool seizureWarningShown = false;
    bool showChangeLog = false;
    bool gameStarted = false;
    bool secondFlag = false;
    Ref<Controller> pendingPopUp;
    int32_t countdown = 2;
    bool gameInitialised = false;
    int32_t startTime = -1;

private:
    void InitGame();
};

}  // namespace ossar
