// The splash screen shown over the main menu; it hands focus back on its first update.
#pragma once

#include "levellib/game/Controller.h"
#include "levellib/game/Sprite.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class ControllerIntro final : public Controller {
public:
    ControllerIntro(String silentMusic, String music)
        : silentMusicName(std::move(silentMusic)), musicName(std::move(music)) {}

    void New();
    void Update() override;
    void Destructor() override;

    Ref<Sprite> splashSprite;
    Ref<Sprite> imageSprite;
    String silentMusicName;
    String musicName;
};

// The expansion test that switches the menu and intro to the later title and music.
bool ExpansionTitleShown();

}  // namespace ossar
