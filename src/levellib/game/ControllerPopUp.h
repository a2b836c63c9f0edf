// The pop-up dialog (a title, texts and one or two buttons), and the pop-up with text inputs.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/game/Controller.h"
#include "levellib/game/Sprite.h"
#include "levellib/game/TextLabel.h"
#include "levellib/game/TextSprite.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class ControllerPopUp final : public Controller {
public:
    ControllerPopUp();

    void Open(const Ref<Controller>& caller, const String& title, const String& body, const String& extra,
              const String& firstButton, const String& secondButton, bool flag, int32_t value,
              const String& last);

    bool valueFlag = false;
    int32_t value = -1;
    bool savedFrontEnd = false;
    Ref<Controller> caller;
    bool flag = true;
    bool secondButton = false;
    String title;
    String body;
    String extra;
    String last;
    Ref<Sprite> overlay;
    std::array<TextSprite, 2> textSprites{};
    std::array<TextLabel, 2> labels{};
    Ref<OptionList> options;
    Ref<Controller> other;
    // The button the front end reports as chosen; -1 while the pop-up is unanswered.
    int32_t answer = -1;
    // The picture shown beside the texts (a character or a bestiary image), or null.
    Ref<Sprite> picture;

private:
    static void labelButton(TextLabel& label, const String& text);
};

class ControllerInputPopup final : public Controller {
public:
    ControllerInputPopup();

    void Open(const Ref<Sprite>& sprite, const String& title, const String& text, bool flag);

    String title;
    String text;
    String third;
    Ref<Sprite> sprite;
    bool flag = false;
    Ref<TextInput> firstInput;
    Ref<TextInput> secondInput;
    Ref<Sprite> overlay;
    // The text the front end reports as entered; empty until then.
    String entered;
    std::array<TextSprite, 2> textSprites{};
};

// The pop-up that the run-completed path opens over the game controller.
Ref<ControllerPopUp> OpenScoreSubmitPopUp(const Ref<Controller>& caller);

}  // namespace ossar
